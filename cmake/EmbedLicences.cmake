# Writes a C++ source that holds the licence texts of what a program carries, one after the
# other under a title each, as `const char* gf::licenceTexts()`. Run as a script:
#   cmake -DOUTPUT=file.cpp -DTEXTS="title=path;title=path" -P EmbedLicences.cmake
set(body "")
foreach(entry IN LISTS TEXTS)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 title)
  list(GET parts 1 path)
  file(READ "${path}" text)
  string(LENGTH "${title}" width)
  string(REPEAT "=" ${width} rule)
  string(APPEND body "${title}\n${rule}\n\n${text}\n\n")
endforeach()
# Raw string pieces of at most 8000 characters each (compilers limit a single literal), closed
# by a delimiter no licence text holds.
set(pieces "")
string(LENGTH "${body}" total)
set(at 0)
while(at LESS total)
  string(SUBSTRING "${body}" ${at} 8000 piece)
  string(APPEND pieces "    R\"gflicence(${piece})gflicence\"\n")
  math(EXPR at "${at} + 8000")
endwhile()
file(WRITE "${OUTPUT}.new"
     "// Made by cmake/EmbedLicences.cmake from data/licences/.\n"
     "namespace gf\n{\nconst char* licenceTexts()\n{\n    return\n${pieces};\n}\n} // namespace gf\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
