#include "trainer/setjl/setjl_host.h"

#include "platform/files/program_folder.h"
#include "trainer/core/rwini.h"
#include "trainer/core/trainer_state.h"

namespace setjl {

void WriteAgentSex(int index) {
    auto& state = trainer::State();
    if (index < 0 || static_cast<size_t>(index) >= state.AgentCharacters.size())
        return;
    const auto& entry = state.AgentCharacters[static_cast<size_t>(index)];
    trainer::rwini ini;
    ini.SpecifyIni(state.SaveLogPath.empty() ? files::ProgramFolder() + "save.log" : state.SaveLogPath);
    ini.WriteString("sex", entry.Name, entry.IsMale != 0 ? "1" : "0");
}

}  // namespace setjl
