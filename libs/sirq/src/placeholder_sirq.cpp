// Filled in as the library is built.
namespace { [[maybe_unused]] int crv_sirq_unit = 0; }
