-- ardour7-lua descriptors.lua DIR
-- Prints, for every NIMBO LV2 parameter, what Ardour's generic controls make of it: the value Ardour
-- holds after three seconds of rolling (the instrument reports its values with its first blocks) and
-- the descriptor it built from the LV2 description (range, enumeration, integer steps, switch).
local dir = arg[1]

AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
local session = create_session (dir, "nimbo", 48000)

local info = ARDOUR.LuaAPI.new_plugin_info ("urn:lum-audio:nimbo", ARDOUR.PluginType.LV2)
assert (not info:isnil (), "Ardour does not list NIMBO as LV2")
local midi = ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1)
local stereo = ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2)
local track = session:new_midi_track (midi, stereo, true, info, nil, nil, 1, "Nimbo",
                                      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front ()

session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (3000000)

-- Ardour treats an LV2 parameter as a plug-in property, found by its URI (see session.lua).
local controls = track:nth_plugin (0):to_automatable ()
local pluginPropertyAutomation = 8
for urid = 1, 4096 do
	local control = controls:automation_control (Evoral.Parameter (pluginPropertyAutomation, 0, urid), false)
	if not control:isnil () then
		local d = control:desc ()
		print (string.format ("%s value=%g lower=%g upper=%g enumeration=%s integer_step=%s toggled=%s",
		                      control:name (), control:get_value (), d.lower, d.upper,
		                      tostring (d.enumeration), tostring (d.integer_step), tostring (d.toggled)))
	end
end
close_session ()
