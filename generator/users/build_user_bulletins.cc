#include "generator/users/build_user_bulletins.h"

namespace vornix {

// Placeholder until the user module lands.
void BuildUserBulletins(int16_t, uint16_t, const std::string&, const std::string&,
                        const std::string&, const std::string&, const std::array<std::string, 10>&,
                        bool, bool, Screen&) {}

}  // namespace vornix
