// Form descriptions: the objects of a window (the form and its controls)
// and their settings, in the readable text form the program carries as a
// resource:
//
//   object Form1: TForm1
//     Caption = 'Zelq song complier'
//     BorderIcons = [biSystemMenu, biMinimize]
//     object Label1: TLabel
//       Left = 8
//     end
//   end
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exceptions.h"

class FormObject {
public:
    std::string name;
    std::string className;
    std::vector<FormObject> children;

    void Set(const std::string& property, std::string value) { properties_[property] = std::move(value); }
    bool Has(const std::string& property) const { return properties_.count(property) != 0; }
    /// The value as written: a string without its quotation marks, a set
    /// as "[a, b]", anything else as it stands.
    const std::string& Value(const std::string& property) const;
    int Int(const std::string& property) const;
    /// The members of a set value.
    std::vector<std::string> Members(const std::string& property) const;
    const FormObject* Child(const std::string& childName) const;

private:
    std::map<std::string, std::string> properties_;
};

/// The deepest nesting of objects a description may have: a window, its
/// controls and their parts, far more than a real one uses.
inline constexpr int kMaxFormDepth = 32;

/// A description that cannot be read; its subject says what is wrong.
class FormDescriptionError : public Exception {
public:
    explicit FormDescriptionError(std::string what) : Exception(MessageKind::FormDescription, std::move(what)) {}
};

/// Reads a description; raises FormDescriptionError with the line number.
FormObject ParseFormDescription(std::string_view text);
