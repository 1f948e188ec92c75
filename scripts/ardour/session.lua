-- ardour7-lua session.lua DIR NAME LV2|VST3 on|off
-- Builds a session of one MIDI track at 48 kHz and 120 BPM: the demo phrase (demo-phrase.lua) played
-- into NIMBO in the given format, with its arpeggiator on or off.
local dir, name, format, arpeggiator = arg[1], arg[2], arg[3], arg[4] == "on"

AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
local session = create_session (dir, name, 48000)

local info = format == "LV2" and ARDOUR.LuaAPI.new_plugin_info ("urn:lum-audio:nimbo", ARDOUR.PluginType.LV2)
                              or ARDOUR.LuaAPI.new_plugin_info ("LUM NIMBO", ARDOUR.PluginType.VST3)
assert (not info:isnil (), "Ardour does not list NIMBO as " .. format)

local midi = ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1)
local stereo = ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2)
local track = session:new_midi_track (midi, stereo, true, info, nil, nil, 1, "Nimbo",
                                      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front ()
local phrase = ARDOUR.LuaAPI.new_luaproc (session, "NIMBO Demo Phrase")
assert (not phrase:isnil (), "demo-phrase.lua is not among the scripts of the configuration")
track:add_processor_by_index (phrase, 0, nil, true)

-- Ardour treats an LV2 parameter as a plug-in property, found by its URI; a VST3 one as a control port.
local instrument = track:nth_plugin (1)
local switched = false
if format == "LV2" then
	local controls = instrument:to_automatable ()
	local pluginPropertyAutomation = 8 -- ARDOUR::AutomationType, not exported to Lua under its name
	for urid = 1, 4096 do
		local control = controls:automation_control (Evoral.Parameter (pluginPropertyAutomation, 0, urid), false)
		if not control:isnil () and control:name () == "property-urn:lum-audio:nimbo:arpon" then
			control:set_value (arpeggiator and 1 or 0, PBD.GroupControlDisposition.NoGroup)
			switched = true
		end
	end
else
	local plugin = instrument:to_insert ():plugin (0)
	for index = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_label (index) == "Arp" then
			switched = ARDOUR.LuaAPI.set_processor_param (instrument, index, arpeggiator and 1 or 0)
		end
	end
end
assert (switched, "no parameter Arp")

session:save_state ("", false, false, false, false, false)
close_session ()
