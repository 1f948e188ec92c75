ardour { ["type"] = "dsp", name = "NIMBO Demo Phrase", category = "Utility", license = "GPL-3.0-or-later", author = "LUM Audio",
         description = [[The demo phrase of nimbo-render at 120 BPM, from the session start while the transport rolls.]] }

function dsp_ioconfig () return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } } end

-- Key, start and length in quarter notes, velocity byte: ardour-compare.sh fills in the phrase of
-- tools/nimbo-render/DemoPhrase.cpp when it installs this script.
local notes = { --[[demo phrase]] }
local events = {}

function dsp_init (rate)
	local samplesPerBeat = rate * 60 / 120
	for _, n in ipairs (notes) do
		table.insert (events, { math.floor (n[2] * samplesPerBeat + 0.5), { 0x90, n[1], n[4] } })
		table.insert (events, { math.floor ((n[2] + n[3]) * samplesPerBeat + 0.5), { 0x80, n[1], 0 } })
	end
	table.sort (events, function (a, b) return a[1] < b[1] end)
end

function dsp_run (_, _, n_samples)
	assert (type (midiout) == "table")
	if not Session:transport_rolling () then return end
	local first = Session:transport_sample ()
	for _, e in ipairs (events) do
		if e[1] >= first and e[1] < first + n_samples then
			midiout[#midiout + 1] = { time = e[1] - first + 1, data = e[2] }
		end
	end
end
