// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zandrel::ui {

// Windows are laid out in twips, 1/1440 inch: 15 twips make a pixel at 96 dpi.
inline constexpr int kTwipsPerInch = 1440;

inline constexpr int TwipsToPixels(int twips, int dpi = 96)
{
    return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
}

enum class ControlKind { Label, DriveList, DirectoryList, ComboBox, CommandButton, Timer };

struct FontSpec {
    std::string_view face;
    double points;
    bool bold;
    bool operator==(const FontSpec&) const = default;
};

inline constexpr FontSpec kDialogFont{"MS Sans Serif", 8.25, false};
inline constexpr FontSpec kDialogFontBold{"MS Sans Serif", 8.25, true};
inline constexpr FontSpec kTitleFont{"Arial Black", 12, false};

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

struct ControlLayout {
    std::string_view name;
    ControlKind kind;
    std::string_view text; // "&" marks a button's access key
    int left, top, width, height;
    int tabIndex;
    FontSpec font = kDialogFont;
    std::optional<Rgb> foreColour = std::nullopt; // none: the system's text colour
    std::string_view toolTip = {};
    bool isDefault = false; // Enter presses it
    bool isCancel = false;  // Esc presses it
    bool autoSize = false;  // a label sized to its one line of text
    bool wordWrap = false;  // a label whose text wraps inside its box
    bool enabled = true;
    int interval = 0;       // a timer's, in milliseconds
    // A label's: the control it names for a screen reader, which takes a
    // control's name from the label just before it in the window's order.
    std::string_view labelFor = {};
};

struct FormLayout {
    std::string_view name;
    std::string_view caption;
    int clientWidth, clientHeight;
    bool busyPointer; // the pointer over the window when it is created
    std::span<const ControlLayout> controls;

    const ControlLayout* Find(std::string_view controlName) const
    {
        for (const ControlLayout& c : controls) {
            if (c.name == controlName)
                return &c;
        }
        return nullptr;
    }
};

const FormLayout& frmZandrelLayout();
const FormLayout& frmHelpLayout();
const FormLayout& frmAboutLayout();

} // namespace zandrel::ui
