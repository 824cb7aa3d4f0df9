#include "generator/files/build_file_bulletins.h"

namespace vornix {

// Placeholder until the file-area module lands.
void BuildFileBulletins(const std::string&, const std::string&, const std::string&,
                        const std::string&, bool, bool, const std::array<uint8_t, 999>&,
                        const std::string&, const std::string&, Screen&) {}

}  // namespace vornix
