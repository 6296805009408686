-- Ardour 7 without its window (Debian's ardour7-lua, the dummy backend) on the plug-ins of one
-- edition, LV2 or VST 3, in two runs, each variant on a stereo and a mono track (the LV2 edition
-- has a plug-in for each, the VST 3 one a class that Ardour arranges for either). The first
-- (ORVANE_ARDOUR_PHASE=save) finds each plug-in with its name, class, audio ports and presets;
-- puts each on its track of a new session, over a region of noise; sets every control away from
-- its default, the stereo ones with the engine stopped, so that the plug-in does not run before
-- the session is saved, and the mono ones after bypassing them, so that Ardour does not run
-- them; saves the session and prints "SAVED". The second loads it and finds every value and the
-- bypass as they were; enables the mono ones and bounces each track before and after its plug-in
-- (its input and its output); then finds the factory presets on each plug-in, loads one and finds
-- every control back at its default, and prints "PASS".
--   ORVANE_ARDOUR_FORMAT=LV2|VST3 ORVANE_ARDOUR_PHASE=save|load ORVANE_ARDOUR_SESSION=<folder>
--   ORVANE_ARDOUR_BOUNCES=<list> ardour7-lua session_test.lua
-- with LV2_PATH naming the LV2 bundles' folder, or orvane.vst3 in ~/.vst3 and scanned. A failure
-- prints the first thing found wrong and exits with 1. The list the second run writes has a line
-- a track: its variant, the channels its plug-in runs with, the names of its input and output
-- bounces and each control's label=value, separated by tabs, for run_session_test.sh to render the
-- input with orvane.

local folder = assert(os.getenv("ORVANE_ARDOUR_SESSION"), "ORVANE_ARDOUR_SESSION names no folder")
local bounces = assert(os.getenv("ORVANE_ARDOUR_BOUNCES"), "ORVANE_ARDOUR_BOUNCES names no file")
local phase = os.getenv("ORVANE_ARDOUR_PHASE")
local frames = 48000 -- a second of noise to process
local variants = { "One", "Two", "Three" }

-- What each edition looks like in Ardour: its plug-in for a variant and a channel count, the name
-- and audio ports Ardour lists it with, its class, the factory presets its list shows, and the
-- label of the control Ardour drives itself for its bypass.
local base = "https://velmor.com/plugins/orvane-"
-- The factory presets every edition's plug-in offers, as Ardour sorts them.
local factoryPresets = { "Bass", "Clean Console", "Drum Bus", "Gentle Master", "Vocal" }
local cleanPreset = "Clean Console"
local formats = {
	LV2 = {
		type = ARDOUR.PluginType.LV2,
		id = function(variant, channels)
			return base .. string.lower(variant) .. (channels == 1 and "-mono" or "")
		end,
		listed = function(track)
			return track.name, track.channels
		end,
		class = "Dynamics Plugin",
		presets = table.concat(factoryPresets, ", "),
		bypass = "Enabled",
	},
	VST3 = {
		type = ARDOUR.PluginType.VST3,
		id = function(variant)
			local digit = { One = "1", Two = "2", Three = "3" }
			return "56656C6D4F72766E565354334F72763" .. digit[variant]
		end,
		-- One class for both tracks, stereo until a host arranges it otherwise.
		listed = function(track)
			return track.variant, 2
		end,
		class = "Fx|Dynamics|EQ",
		-- Ardour 7 reads a VST 3 plug-in's programs from an instance, not into its plug-in list.
		presets = "",
		bypass = "Bypass",
	},
}
local format = formats[os.getenv("ORVANE_ARDOUR_FORMAT")]
assert(format, "ORVANE_ARDOUR_FORMAT names neither LV2 nor VST3")

-- A track a variant and channel count.
local expected = {}
for _, v in ipairs(variants) do
	for _, channels in ipairs({ 2, 1 }) do
		local variant = "Orvane" .. v
		expected[#expected + 1] = { id = format.id(v, channels), variant = variant, channels = channels,
			name = variant .. (channels == 1 and " (mono)" or "") }
	end
end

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
-- bypass control, which Ardour drives itself.
local function controls(plugin)
	local found = {}
	for i = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_input(i) and plugin:parameter_is_control(i)
			and plugin:parameter_label(i) ~= format.bypass then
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
if phase == "save" then
	check(create_session(folder, "orvane", 48000), "no session in " .. folder)

	-- The plug-in browser's view.
	local listed, count = {}, 0
	for _, track in ipairs(expected) do
		if not listed[track.id] then
			local name, channels = format.listed(track)
			listed[track.id] = { name = name, channels = channels }
			count = count + 1
		end
	end
	local seen = 0
	for info in ARDOUR.LuaAPI.list_plugins():iter() do
		local want = listed[info.unique_id]
		if want and info.type == format.type then
			seen = seen + 1
			local labels = {}
			for p in info:get_presets(false):iter() do
				labels[#labels + 1] = p.label
			end
			table.sort(labels)
			print(string.format("%s: %q, %s, %d in, %d out, presets: %s", info.unique_id, info.name,
				info.category, info.n_inputs:n_audio(), info.n_outputs:n_audio(), table.concat(labels, ", ")))
			check(info.name == want.name, info.unique_id .. " is called " .. info.name)
			check(info.category == format.class, info.unique_id .. " is filed under " .. info.category)
			check(info.n_inputs:n_audio() == want.channels and info.n_outputs:n_audio() == want.channels,
				info.unique_id .. " has the wrong audio ports")
			check(table.concat(labels, ", ") == format.presets,
				info.unique_id .. " has presets " .. table.concat(labels, ", "))
		end
	end
	check(seen == count, "Ardour lists " .. seen .. " of the " .. count .. " plug-ins")

	-- A region of noise with one channel and one with two, bounced from a noise generator.
	local function noise(channels)
		local track = Session:new_audio_track(channels, channels, nil, 1, "Noise " .. channels,
			ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front()
		local generator = ARDOUR.LuaAPI.new_luaproc(Session, "ACE Noise")
		check(not generator:isnil(), "Ardour has no noise generator")
		check(track:add_processor_by_index(generator, 0, nil, true) == 0, "no room for the noise")
		check(ARDOUR.LuaAPI.set_processor_param(generator, 0, -6), "the noise level is not set")
		local region = track:bounce_range(0, frames, ARDOUR.InterThreadInfo(), track:main_outs(), false,
			"noise-" .. channels)
		check(not region:isnil(), "no noise bounced")
		return region
	end
	local noises = { noise(1), noise(2) }

	-- A track each over the noise.
	for _, want in ipairs(expected) do
		local tracks = Session:new_audio_track(want.channels, want.channels, nil, 1, want.name,
			ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
		check(tracks:size() == 1, "no track for " .. want.name)
		local track = tracks:front()
		track:playlist():add_region(noises[want.channels], Temporal.timepos_t(0), 1, false)
		local processor = ARDOUR.LuaAPI.new_plugin(Session, want.id, format.type, "")
		check(not processor:isnil(), "Ardour cannot make " .. want.id)
		check(track:add_processor_by_index(processor, 0, nil, true) == 0, "no room for " .. want.id)
		check(track:name() == want.name, "the track for " .. want.id .. " is called " .. track:name())
		want.processor = processor
	end

	local function setControls(processor)
		for n, c in ipairs(controls(processor:to_insert():plugin(0))) do
			check(ARDOUR.LuaAPI.set_processor_param(processor, n - 1, c.set), "cannot set " .. c.label)
		end
	end

	-- The mono plug-ins bypassed, then every control set while the engine runs the others.
	for _, want in ipairs(expected) do
		if want.channels == 1 then
			want.processor:deactivate()
			setControls(want.processor)
		end
	end
	ARDOUR.LuaAPI.usleep(200000)
	-- The stereo ones set with the engine stopped, and the session saved before it starts again.
	check(AudioEngine:stop(false) == 0, "the engine does not stop")
	for _, want in ipairs(expected) do
		if want.channels == 2 then
			setControls(want.processor)
		end
		want.processor = nil
	end
	noises = nil
	collectgarbage()
	check(Session:save_state("", false, false, false, false, false) == 0, "the session is not saved")
	-- Ardour does not start its engine again cleanly here; the session is saved and loaded by
	-- the next run.
	print("SAVED")
	os.exit(0)
end

-- Loaded again: every value and every bypass as saved; the plug-in's input and output; then the
-- factory preset.
check(load_session(folder, "orvane"), "the session does not load again")
local list_file = assert(io.open(bounces, "w"))
for _, want in ipairs(expected) do
	local uri = want.name
	local route = Session:route_by_name(want.name)
	check(not route:isnil(), "no track " .. want.name .. " after loading")
	local processor = route:nth_plugin(0)
	check(not processor:isnil(), "no plug-in on " .. want.name .. " after loading")
	local insert = processor:to_insert()
	local plugin = insert:plugin(0)
	check(plugin:unique_id() == want.id, want.name .. " holds " .. plugin:unique_id())
	check(processor:active() == (want.channels == 2), uri .. ": the bypass is not as saved")
	local list = controls(plugin)
	-- The channels the plug-in runs with: Ardour feeds a mono track to both inputs of a stereo one.
	local line = { want.variant, insert:natural_input_streams():n_audio() }
	for n, c in ipairs(list) do
		local value = ARDOUR.LuaAPI.get_processor_param(processor, n - 1, true)
		check(math.abs(value - c.set) <= 1e-4 * math.max(1, math.abs(c.set)),
			string.format("%s: %s is %g after loading, not %g", uri, c.label, value, c.set))
		line[#line + 1] = string.format("%s=%.9g", c.label, value)
	end
	-- Enabled again (the engine's next cycle acts on it), the plug-in's input and output over
	-- the noise.
	processor:activate()
	ARDOUR.LuaAPI.usleep(200000)
	local stem = want.name:gsub("[^%w]", "")
	local track = route:to_track()
	for _, side in ipairs({ { "in", false }, { "out", true } }) do
		local region = track:bounce_range(0, frames, ARDOUR.InterThreadInfo(), processor, side[2],
			stem .. "-" .. side[1])
		check(not region:isnil(), uri .. ": no bounce of the plug-in's " .. side[1] .. "put")
		table.insert(line, 3 + (side[2] and 1 or 0), stem .. "-" .. side[1])
	end
	list_file:write(table.concat(line, "\t"), "\n")
	-- The plug-in's presets; then the first, which puts every control at its default, loaded.
	for _, label in ipairs(factoryPresets) do
		local record = plugin:preset_by_label(label)
		check(record and record.valid and record.label == label, uri .. ": no preset " .. label)
	end
	check(plugin:load_preset(plugin:preset_by_label(cleanPreset)), uri .. ": the preset does not load")
	ARDOUR.LuaAPI.usleep(100000)
	for n, c in ipairs(list) do
		local value = ARDOUR.LuaAPI.get_processor_param(processor, n - 1, true)
		check(math.abs(value - c.normal) <= 1e-4 * math.max(1, math.abs(c.normal)),
			string.format("%s: %s is %g after the preset, not %g", uri, c.label, value, c.normal))
	end
	print(string.format("%s: %d controls restored, bounced, %d presets, %s loaded", uri, #list,
		#factoryPresets, cleanPreset))
end
list_file:close()
close_session()
print("PASS")
quit()
