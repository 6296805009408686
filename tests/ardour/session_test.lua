-- Ardour 7 without its window (Debian's ardour7-lua, the dummy backend) on the six LV2 plug-ins:
-- finds each with its name, class, audio ports and presets; puts each on a track of a new
-- session, sets every control away from its default, bypasses the mono ones, saves the session,
-- loads it again and finds every value and the bypass as they were; then loads the factory
-- preset and finds every control back at its default.
--   ORVANE_ARDOUR_SESSION=<new folder> LV2_PATH=<bundles>:/usr/lib/lv2 ardour7-lua session_test.lua
-- Prints what it checks and "PASS", or the first failure and exits with 1.

local folder = assert(os.getenv("ORVANE_ARDOUR_SESSION"), "ORVANE_ARDOUR_SESSION names no folder")
local base = "https://velmor.com/plugins/orvane-"
local expected = {}
for _, variant in ipairs({ "One", "Two", "Three" }) do
	local stem = base .. string.lower(variant)
	expected[stem] = { name = "Orvane" .. variant, channels = 2 }
	expected[stem .. "-mono"] = { name = "Orvane" .. variant .. " (mono)", channels = 1 }
end
local class = "Dynamics Plugin"
local preset = "Clean Console"
local presets = "Bass, Clean Console, Drum Bus, Gentle Master, Vocal"

local function fail(what)
	print("FAIL: " .. what)
	os.exit(1)
end

local function check(condition, what)
	if not condition then
		fail(what)
	end
end

-- Each control input's default and a value a third of the way up its range, but for the
-- `enabled` port, which Ardour drives itself for its bypass.
local function controls(plugin)
	local found = {}
	for i = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_input(i) and plugin:parameter_is_control(i)
			and plugin:parameter_label(i) ~= "Enabled" then
			local _, d = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
			local descriptor = d[2]
			local value = descriptor.lower + (descriptor.upper - descriptor.lower) / 3
			if descriptor.toggled then
				value = 1 - descriptor.normal
			elseif descriptor.integer_step then
				value = math.floor(value + 0.5)
			end
			found[#found + 1] = { label = plugin:parameter_label(i), normal = descriptor.normal, set = value }
		end
	end
	return found
end

AudioEngine:set_backend("None (Dummy)", "", "")
check(AudioEngine:start(false) == 0, "the dummy backend does not start")
check(create_session(folder, "orvane", 48000), "no session in " .. folder)

-- The plug-in browser's view.
local seen = 0
for info in ARDOUR.LuaAPI.list_plugins():iter() do
	local want = expected[info.unique_id]
	if want then
		seen = seen + 1
		local labels = {}
		for p in info:get_presets(false):iter() do
			labels[#labels + 1] = p.label
		end
		table.sort(labels)
		print(string.format("%s: %q, %s, %d in, %d out, presets: %s", info.unique_id, info.name,
			info.category, info.n_inputs:n_audio(), info.n_outputs:n_audio(), table.concat(labels, ", ")))
		check(info.name == want.name, info.unique_id .. " is called " .. info.name)
		check(info.category == class, info.unique_id .. " is filed under " .. info.category)
		check(info.n_inputs:n_audio() == want.channels and info.n_outputs:n_audio() == want.channels,
			info.unique_id .. " has the wrong audio ports")
		check(table.concat(labels, ", ") == presets, info.unique_id .. " has presets " .. table.concat(labels, ", "))
	end
end
check(seen == 6, "Ardour lists " .. seen .. " of the six plug-ins")

-- A track each, every control set, the mono plug-ins bypassed.
for uri, want in pairs(expected) do
	local tracks = Session:new_audio_track(want.channels, want.channels, nil, 1, want.name,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	check(tracks:size() == 1, "no track for " .. uri)
	local track = tracks:front()
	local processor = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
	check(not processor:isnil(), "Ardour cannot make " .. uri)
	check(track:add_processor_by_index(processor, 0, nil, true) == 0, "no room for " .. uri)
	local plugin = processor:to_insert():plugin(0)
	for n, c in ipairs(controls(plugin)) do
		check(ARDOUR.LuaAPI.set_processor_param(processor, n - 1, c.set), "cannot set " .. c.label)
	end
	if want.channels == 1 then
		processor:deactivate()
	end
	want.track = track:name()
end
check(Session:save_state("", false, false, false, false, false) == 0, "the session is not saved")
close_session()

-- Loaded again: every value and every bypass as saved; then the factory preset.
check(load_session(folder, "orvane"), "the session does not load again")
for uri, want in pairs(expected) do
	local route = Session:route_by_name(want.track)
	check(not route:isnil(), "no track " .. want.track .. " after loading")
	local processor = route:nth_plugin(0)
	check(not processor:isnil(), "no plug-in on " .. want.track .. " after loading")
	local insert = processor:to_insert()
	local plugin = insert:plugin(0)
	check(plugin:unique_id() == uri, want.track .. " holds " .. plugin:unique_id())
	check(processor:active() == (want.channels == 2), uri .. ": the bypass is not as saved")
	local list = controls(plugin)
	for n, c in ipairs(list) do
		local value = ARDOUR.LuaAPI.get_processor_param(processor, n - 1, true)
		check(math.abs(value - c.set) <= 1e-4 * math.max(1, math.abs(c.set)),
			string.format("%s: %s is %g after loading, not %g", uri, c.label, value, c.set))
	end
	local record = plugin:preset_by_label(preset)
	check(record, uri .. ": no preset " .. preset)
	check(plugin:load_preset(record), uri .. ": the preset does not load")
	ARDOUR.LuaAPI.usleep(100000)
	for n, c in ipairs(list) do
		local value = ARDOUR.LuaAPI.get_processor_param(processor, n - 1, true)
		check(math.abs(value - c.normal) <= 1e-4 * math.max(1, math.abs(c.normal)),
			string.format("%s: %s is %g after the preset, not %g", uri, c.label, value, c.normal))
	end
	print(string.format("%s: %d controls restored, bypass %s, preset loaded", uri, #list,
		processor:active() and "off" or "on"))
end
close_session()
print("PASS")
quit()
