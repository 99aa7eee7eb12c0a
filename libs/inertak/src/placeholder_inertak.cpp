// Filled in as the library is built.
namespace { [[maybe_unused]] int crv_inertak_unit = 0; }
