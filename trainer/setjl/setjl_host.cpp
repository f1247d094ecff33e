/*
 * Saves one character's voice sex to save.log under its name in section "sex": a nonzero IsMale
 * becomes "1" and zero becomes "0". A row out of range writes nothing.
 */
#include "trainer/setjl/setjl_host.h"

#include "trainer/core/trainer_state.h"
#include "trainer/settings/save_log.h"

namespace setjl {

void WriteAgentSex(int index) {
    auto& state = trainer::State();
    if (index < 0 || static_cast<size_t>(index) >= state.AgentCharacters.size())
        return;
    const auto& entry = state.AgentCharacters[static_cast<size_t>(index)];
    trainer::rwini ini = trainer::SaveLogIni();
    ini.WriteString("sex", entry.Name, entry.IsMale != 0 ? "1" : "0");
}

}  // namespace setjl
