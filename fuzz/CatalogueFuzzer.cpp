// Feeds arbitrary bytes to the catalogue reader. Besides crashes, leaks and
// hangs, it checks what the program relies on: every field is well-formed
// UTF-8, and every read either moves on or reports the end.
#include "platform/CatalogueReader.h"
#include "platform/RuntimeError.h"
#include "platform/Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zandrel::CatalogueReader reader(std::string(reinterpret_cast<const char*>(data), size));
    std::string field;
    std::size_t reads = 0;
    while (!reader.AtEnd()) {
        try {
            reader.ReadField(field);
        } catch (const zandrel::RuntimeError& e) {
            if (e.Number() != zandrel::errInputPastEnd)
                std::abort();
            break;
        }
        if (!zandrel::IsValidUtf8(field))
            std::abort();
        // A field uses at least one byte, so more reads than bytes means no progress.
        if (++reads > size + 1)
            std::abort();
    }
    return 0;
}
