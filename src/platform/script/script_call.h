#pragma once

#include "platform/script/script_engine.h"

namespace kesta {

/// The arguments of one call; a missing one is empty.
struct ScriptCall {
    const ScriptEngine::Arguments& arguments;

    Value value(size_t index) const { return index < arguments.size() ? arguments[index] : Value(); }
    QString text(size_t index) const { return value(index).toString(); }
    Decimal number(size_t index) const { return value(index).toNumber(); }
    /// One character stands for each byte.
    QByteArray bytes(size_t index) const { return text(index).toLatin1(); }
    int whole(size_t index) const { return number(index).toInt(); }
};

/// Defines a function that takes a ScriptCall, and gives a value or nothing.
void define(ScriptEngine& engine, const char* name, auto procedure)
{
    engine.define(name, [procedure](const ScriptEngine::Arguments& arguments) mutable {
        if constexpr (std::is_void_v<decltype(procedure(ScriptCall{arguments}))>) {
            procedure(ScriptCall{arguments});
            return Value();
        } else {
            return Value(procedure(ScriptCall{arguments}));
        }
    });
}

} // namespace kesta
