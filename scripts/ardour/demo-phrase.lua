ardour { ["type"] = "dsp", name = "NIMBO Demo Phrase", category = "Utility", license = "GPL-3.0-or-later", author = "LUM Audio",
         description = [[The demo phrase of nimbo-render at 120 BPM, from the session start while the transport rolls.]] }

function dsp_ioconfig () return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } } end

-- Key, start and length in quarter notes, velocity byte: the phrase of tools/nimbo-render/DemoPhrase.cpp,
-- whose velocities (0.6, 0.7, 0.75, 0.8) become these bytes.
local notes = {
	{ 57, 0.0, 3.9, 76 }, { 60, 0.0, 3.9, 76 }, { 64, 0.0, 3.9, 76 },
	{ 53, 4.0, 1.9, 76 }, { 57, 4.0, 1.9, 76 }, { 60, 4.0, 1.9, 76 },
	{ 55, 6.0, 1.9, 76 }, { 59, 6.0, 1.9, 76 }, { 62, 6.0, 1.9, 76 },
	{ 33, 0.0, 0.45, 102 }, { 45, 1.0, 0.45, 89 }, { 33, 2.0, 0.45, 102 }, { 45, 3.0, 0.45, 89 },
	{ 29, 4.0, 0.45, 102 }, { 41, 5.0, 0.45, 89 }, { 31, 6.0, 0.45, 102 }, { 43, 7.0, 0.45, 89 },
	{ 76, 0.0, 0.95, 95 }, { 79, 1.0, 0.45, 95 }, { 81, 1.5, 1.45, 102 }, { 79, 3.0, 0.45, 89 },
	{ 76, 3.5, 0.45, 89 }, { 77, 4.0, 0.95, 95 }, { 76, 5.0, 0.95, 89 }, { 74, 6.0, 0.95, 95 },
	{ 71, 7.0, 1.0, 89 },
}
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
