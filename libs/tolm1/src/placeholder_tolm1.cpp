// Filled in as the library is built.
namespace { [[maybe_unused]] int crv_tolm1_unit = 0; }
