# duskfall-fuzz: the code that reads outside bytes, instrumented for libFuzzer. Where these sources call into the rest
# of the game they do so from functions that the fuzzer never uses, which the linker drops.

add_program(duskfall-fuzz LIBRARIES fmt::fmt engine-dependencies server-dependencies unicode-dependencies SOURCES
    src/engine/base/*.cpp
    src/engine/data/fields.cpp src/engine/data/json.cpp src/engine/data/value.cpp
    src/engine/net/form.cpp src/engine/net/loose_json.cpp
    src/engine/storage/*.cpp
    src/engine/ui/text/rich_text.cpp src/engine/ui/text/utf8.cpp
    src/game/core/text_format.cpp
    src/game/gamedata/data_containers.cpp src/game/gamedata/easy_serializer.cpp src/game/gamedata/json_parser.cpp
    src/game/gamedata/nullable.cpp src/game/gamedata/table*.cpp
    src/game/server/nickname.cpp src/game/server/reply_reader.cpp src/game/server/rt_records.cpp
    tools/fuzz/*.cpp)

file(GLOB server_sources CONFIGURE_DEPENDS src/localserver/*.cpp)
list(FILTER server_sources EXCLUDE REGEX "/main\\.cpp$")
target_sources(duskfall-fuzz PRIVATE ${server_sources})

target_precompile_headers(duskfall-fuzz PRIVATE src/precompiled.h)
target_compile_options(duskfall-fuzz PRIVATE -fsanitize=fuzzer -ffunction-sections -fdata-sections)
target_link_options(duskfall-fuzz PRIVATE -fsanitize=fuzzer -Wl,--gc-sections)
