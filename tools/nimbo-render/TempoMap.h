#pragma once

#include <vector>

// Tempo over musical time: turns positions in quarter notes into seconds and back, so notes land
// where the file puts them and the host transport reports the position the arpeggiator locks to.
class TempoMap
{
public:
    // A tempo that holds from ppq onwards.
    struct Change
    {
        double ppq;
        double bpm;
    };

    explicit TempoMap (double bpm = 120.0);
    explicit TempoMap (std::vector<Change> changes);

    double secondsAt (double ppq) const;
    double ppqAt (double seconds) const;
    double bpmAt (double seconds) const;

private:
    struct Segment
    {
        double ppq;
        double seconds;
        double bpm;
    };

    const Segment& segmentAtSeconds (double seconds) const;

    std::vector<Segment> segments; // sorted, the first at ppq 0
};
