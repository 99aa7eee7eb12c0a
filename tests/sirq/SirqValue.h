// Fields of the packed records are compared by value: V copies a field so
// that no reference binds to a misaligned member.
#pragma once

namespace sirqtest {

template <class T>
T V(T v)
{
    return v;
}

} // namespace sirqtest
