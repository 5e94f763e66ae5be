#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// The list the catalogue's pack names are appended to, as its last entries.
class PackList {
public:
    virtual ~PackList() = default;
    virtual void AddItem(std::string_view text) = 0;

    // A list that can take many entries in one go overrides this: a catalogue
    // can hold a million records.
    virtual void AddItems(std::vector<std::string> texts)
    {
        for (const std::string& text : texts)
            AddItem(text);
    }
};

} // namespace zandrel
