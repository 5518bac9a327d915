// Refers to every function and variable host/host.h declares, so that each compiler that builds
// this file names them all among its undefined symbols: MinGW's g++ as the plug-in imports
// them, clang for i686-pc-windows-msvc as the host (a Microsoft Visual C++ build) exports them.
// tools/host-names/host_names.py pairs the two lists.
#if defined(ZORVEX_MSVC_HOST)
#include "sim/msvc/msvc_runtime.h"
#endif
#include "host/host.h"

template <typename... Declarations>
void refer(Declarations...) {}

void referToEveryDeclaration() {
    refer(&SAMPFUNCS::initPlugin, &SAMPFUNCS::getGame, &SAMPFUNCS::getRender, &SAMPFUNCS::getSAMP,
          &SFGame::getScreenResolution, &SFGame::isGTAMenuActive,
          &SFGame::registerGameDestructorCallback, &SFRender::CreateNewFont,
          &SFRender::LoadTextureFromFile, &SFRender::registerD3DCallback, &SFRender::BeginRender,
          &SFRender::EndRender, &SFRender::DrawBox, &SFRender::DrawBorderedBox,
          &SFRender::DrawTexture, &stFontInfo::Print, &SFSAMP::IsInitialized,
          &SFSAMP::registerChatCommand, &SFSAMP::getChat, &SFSAMP::getPlayers,
          &stChatInfo::AddChatMessage, &stPlayerPool::GetPlayerName, &GAME, &PEDSELF);
}
