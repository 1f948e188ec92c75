#include "VoicePatch.h"

#include <stdexcept>
#include <string>

PlainValues::PlainValues()
{
    const auto& specs = Params::table();
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = specs[i].defaultValue;
}

void PlainValues::set (const char* id, float value)
{
    const auto& specs = Params::table();
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (std::string (specs[i].id) == id)
        {
            values[i] = value;
            return;
        }
    }
    throw std::logic_error (std::string ("no parameter with the ID ") + id);
}
