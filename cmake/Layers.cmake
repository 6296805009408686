# Each layer sees the others only through include roots of its own: folders in the build tree
# holding links to the source folders, or single headers, its arrows allow, spelled as they are
# everywhere ("engine/Engine.h"). The project root is on no production target's include path,
# so an include the arrows do not allow fails to compile.
set(ORVANE_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include-roots)

# orvane_include_root(<name> <path>...): an INTERFACE target orvane_root_<name> whose include
# root holds each path (a folder or a header, relative to the source tree).
function(orvane_include_root name)
  set(root ${ORVANE_INCLUDE_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  add_library(orvane_root_${name} INTERFACE)
  target_include_directories(orvane_root_${name} INTERFACE ${root})
endfunction()

# Numbers as text whatever the process's locale: every layer that writes or reads one may see it.
orvane_include_root(numbers numbers)
# The controls' identifiers and the equaliser kinds: what the rest may know of the engine.
orvane_include_root(controls engine/Controls.h)
orvane_include_root(engine engine)
orvane_include_root(variants variants)
# The codes every deliverable shares, for a host that reads their meters.
orvane_include_root(codes variants/Codes.h)
# The parameter definitions: header-only data the editor and the LV2 editor share with the core.
orvane_include_root(parameters core/Parameters.h core/ValueText.h)
# What every edition means by a plug-in instance, format-free.
orvane_include_root(core core)
# How the strip's magnitude response is measured, for the plot and the CLAP curve display alike.
orvane_include_root(response core/Response.h)
# The component edition's effect unit.
orvane_include_root(unit unit)
# The component bundles' editor glue: the view factory, the unit's connection, the bundle lookup.
orvane_include_root(bundles bundles)
# The editor, with the parts of the finish images it cuts out to draw.
orvane_include_root(editor editor resources/FinishParts.h resources/FinishFiles.h)
# The meter's face, which the finish images draw the scale for, and where those images put it.
orvane_include_root(meter_face editor/Meter.h resources/FinishParts.h resources/FinishFiles.h)
orvane_include_root(gfx platform/gfx)
orvane_include_root(ui platform/ui)
orvane_include_root(host host)
# The LV2 plug-ins, with the meter's scale and colours and the lamp's for the picture they give
# Ardour's mixer strip (header-only: the plug-in links nothing of the editor).
orvane_include_root(lv2 lv2 editor/Meter.h editor/Lamp.h resources/FinishParts.h
                    platform/gfx/Geometry.h)
# The LV2 editor: its own folder and the port table it shares with the plug-in, with the factory
# preset's name that table names presets by.
orvane_include_root(lv2_ui lv2/ui lv2/Ports.h core/FactoryPreset.h)
orvane_include_root(clap clap)
# The window that shows the panel inside a host's X11 window, for the LV2, CLAP and VST 3 editors.
orvane_include_root(x11 x11)
# The finish images' bytes, embedded in a module, and the files they are read from.
orvane_include_root(finish_images resources/FinishImages.h resources/FinishFiles.h)
# Our declarations of the VST 3 ABI and what the VST 3 edition builds on them.
orvane_include_root(vst3 vst3)
# What the build knows of the product (CMakeLists.txt): its version, vendor, domain and
# descriptions, as "orvane/Product.h", for the bundles' descriptions, the panel and the host.
configure_file(${PROJECT_SOURCE_DIR}/cmake/Product.h.in
               ${ORVANE_INCLUDE_ROOTS}/product/orvane/Product.h @ONLY)
add_library(orvane_root_product INTERFACE)
target_include_directories(orvane_root_product INTERFACE ${ORVANE_INCLUDE_ROOTS}/product)
target_link_libraries(orvane_root_variants INTERFACE orvane_root_product)

# orvane_compile_alone(<name> ROOTS <target>... HEADERS <header>...): an object library whose
# sources each include one header and nothing else, compiled with the given include roots alone;
# so a header-only layer whose header reaches past its arrows, or leans on an include it does not
# make itself, fails the build as a compiled layer would.
function(orvane_compile_alone name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ROOTS;HEADERS")
  set(sources)
  foreach(header IN LISTS arg_HEADERS)
    string(MAKE_C_IDENTIFIER ${header} stem)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/alone/${stem}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PRIVATE ${arg_ROOTS})
endfunction()
