# Turns a file into a C++ source holding its bytes: cmake -DINPUT=f -DOUTPUT=f.cpp -DSYMBOL=Name -P EmbedFile.cmake
# defines eng::embedded::<SYMBOL>Data and <SYMBOL>Size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
# Break the one long line every 32 bytes (CMake's regex has no counted repeats, hence the long pattern).
string(REPEAT "[0-9a-f]" 64 row)
string(REGEX REPLACE "(${row})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT} by EmbedFile.cmake; do not edit.\n#include <cstddef>\n#include <cstdint>\n\nnamespace eng::embedded {\nextern const uint8_t ${SYMBOL}Data[];\nextern const std::size_t ${SYMBOL}Size;\nconst uint8_t ${SYMBOL}Data[] = {\n${bytes}\n};\nconst std::size_t ${SYMBOL}Size = ${size};\n}  // namespace eng::embedded\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
