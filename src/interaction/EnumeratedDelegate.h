/*
 * Lets a caller choose one of several functions by enum value, position or name and then fetch the
 * chosen one. Member names and values are read from the type registry during construction, so E
 * has to be registered before that; otherwise the name list is empty and SetFunctions throws.
 * Setup therefore loads the names first, then the functions, and selects last.
 */
#pragma once

#include "platform/Log.h"
#include "platform/Reflection.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

// Binds each member of the registered enumeration E to one function of type F and keeps a current
// selection. E's members must be numbered 0, 1, 2, ... in declaration order: value v selects the
// function at position v. Every check throws std::runtime_error with its message.
template <class E, class F> class EnumeratedDelegate {
public:
    EnumeratedDelegate() { Setup(nullptr, nullptr); }
    explicit EnumeratedDelegate(int intialState) { Setup(nullptr, &intialState); }
    explicit EnumeratedDelegate(std::vector<F> functions) { Setup(&functions, nullptr); }
    EnumeratedDelegate(std::vector<F> functions, int intialState) { Setup(&functions, &intialState); }

    // Counts enum members, not functions, so it can be above zero while no function is set.
    int Count() const { return static_cast<int>(m_arrNames.size()); }
    const F& CurrentFunction() const { return m_fnCurrentFunction; }
    const std::vector<F>& Functions() const { return m_arrFunctions; }
    void SetFunctions(std::vector<F> functions) {
        if (m_arrNames.empty()) throw std::runtime_error("Must set enum first!");
        if (functions.empty()) throw std::runtime_error("Empty arrays not allowed!");
        if (static_cast<int>(functions.size()) != Count())
            throw std::runtime_error("Must have same number of functions as enum values!");
        // Reached only after the checks, so a rejected list leaves the old one in place.
        m_arrFunctions = std::move(functions);
    }
    E CurrentMode() const { return m_eCurrentMode; }
    void SetCurrentMode(E v) {
        const int value = static_cast<int>(v);
        const platform::TypeInfo* info = platform::TypeRegistry::Instance().template Of<E>();
        // Rejects numbers that are not registered members, such as a cast from an arbitrary int.
        if (!info || !info->FindEnum(value))
            throw std::runtime_error("'" + std::to_string(value) + "' is not a valid member of the enum '" +
                                     (info ? info->name : std::string("?")) + "'!");
        for (int i = 0; i < Count(); ++i)
            if (i == value) {
                // Selected before the mode is recorded: if the lookup throws, the current mode
                // keeps its old value.
                SetFunctionByIndex(i);
                m_eCurrentMode = v;
                return;
            }
        // Reached when a value is registered but is not a valid position, for example 5 in an enum
        // with only the members 0 and 5, where Count is 2.
        throw std::runtime_error("Couldn't find the enum somehow!");
    }

    void SetFunctionByIndex(int index) {
        // With no functions set, at() throws std::out_of_range here, before the current function
        // changes.
        const F& fn = m_arrFunctions.at(static_cast<size_t>(index));
        platform::Log::Info("Setting function to '" + Describe(fn) + "'");
        m_fnCurrentFunction = fn;
    }
    void SetFunctionByName(const std::string& name) {
        for (size_t i = 0; i < m_arrNames.size(); ++i)
            if (m_arrNames[i] == name) {
                platform::Log::Info("Setting function to '" + name + "'");
                m_fnCurrentFunction = m_arrFunctions.at(i);
                return;
            }
        throw std::runtime_error("Couldn't find an enum state representing given name: " + name);
    }

private:
    void Setup(std::vector<F>* functions, const int* intialState) {
        // A non-enum E still compiles, because the other branch is discarded; the error appears
        // when an object is constructed.
        if constexpr (!std::is_enum_v<E>) {
            throw std::runtime_error("First argument of EnumeratedDelegate must be an enum!");
        } else {
            const platform::TypeInfo* info = platform::TypeRegistry::Instance().template Of<E>();
            if (info)
                for (const platform::EnumMember& m : info->enumMembers) {
                    m_arrNames.push_back(m.name);
                    m_arrValues.push_back(m.value);
                }
            if (functions) SetFunctions(std::move(*functions));
            if (m_arrFunctions.empty()) return; // nothing to select yet
            // Without an initial state the first declared member is selected.
            SetCurrentMode(
                static_cast<E>(intialState ? *intialState : (m_arrValues.empty() ? 0 : m_arrValues[0])));
        }
    }
    static std::string Describe(const F& fn) {
        // Uses the function's own name for the log when F has such a member, which must convert to
        // std::string; plain callables get a fixed word.
        if constexpr (requires { fn.name; })
            return fn.name;
        else
            return "function";
    }

    E m_eCurrentMode{};
    // A copy of the selected function; a default-constructed F until something is selected.
    F m_fnCurrentFunction{};
    std::vector<std::string> m_arrNames;
    std::vector<int> m_arrValues;
    std::vector<F> m_arrFunctions;
};

} // namespace game
