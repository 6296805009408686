# The Debian faces that stand in for the platform fonts the panel names, one a line: the
# platform's name, the family and weight standing in for it, and the Debian package holding it.
# The gfx library's table (platform/gfx/Faces.h, generated), the package's Depends and the tests'
# font configurations are all made from this list.
set(ORVANE_FACES
  # The maker's name: a bold transitional serif (URW's Times), narrow enough in its capitals to
  # clear the nameplate's screws.
  "Baskerville-Bold|Nimbus Roman|bold|fonts-urw-base35"
  # The scales and captions: a geometric sans in its demi weight.
  "AvenirNext-DemiBold|URW Gothic|semibold|fonts-urw-base35")

# ORVANE_FACE_FAMILIES: each family; ORVANE_FACE_PATTERNS: each as fontconfig is asked for it
# ("Nimbus Roman:bold"); ORVANE_FACE_PACKAGES: the packages, each once; ORVANE_FACE_ENTRIES: the
# lines of the gfx library's table.
set(ORVANE_FACE_FAMILIES)
set(ORVANE_FACE_PATTERNS)
set(ORVANE_FACE_PACKAGES)
set(ORVANE_FACE_ENTRIES "")
foreach(face IN LISTS ORVANE_FACES)
  string(REPLACE "|" ";" fields "${face}")
  list(GET fields 0 name)
  list(GET fields 1 family)
  list(GET fields 2 weight)
  list(GET fields 3 package)
  list(APPEND ORVANE_FACE_FAMILIES "${family}")
  list(APPEND ORVANE_FACE_PATTERNS "${family}:${weight}")
  list(APPEND ORVANE_FACE_PACKAGES ${package})
  string(APPEND ORVANE_FACE_ENTRIES "    {\"${name}\", \"${family}\", FontWeight::${weight}},\n")
endforeach()
list(REMOVE_DUPLICATES ORVANE_FACE_PACKAGES)
