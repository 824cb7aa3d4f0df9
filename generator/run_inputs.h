// The files a run of vornix reads, kept from being replaced by anything the
// run writes: a bulletin or the JSON report whose name (or a link) leads to
// the configuration, makewild.dat, a database or a node's log stops the run
// with access denied instead of destroying its input.
#pragma once

#include <string>
#include <string_view>

#include "common/config_record.h"
#include "generator/bbs_setup.h"
#include "platform/env.h"

namespace vornix {

// Tells env (Env::KeepUnreplaced) of the configuration file configName, the
// BBS's files that config and setup name, and the log of every node selected.
// setup is nullptr when makewild.dat could not be read (vornix --check goes
// on): the databases it names are then not known.
void KeepRunInputsUnreplaced(Env& env, std::string_view configName, const ConfigRecord& config,
                             const BbsSetup* setup);

}  // namespace vornix
