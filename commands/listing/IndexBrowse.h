#pragma once
// The two objects `ylist backupfiles` shares with the calling program: the
// interrupt object that its SIGINT handler sets and the index-browse client
// watches, and the event that it signals when it ends. The
// library exports both under these names; their types are the platform's, so
// they are declared here, beside the command, and not among the public
// headers of include/, which name no platform type.

#include "idxbrowse/IdxBrowseClient.h"
#include "kslib/KsEvent.h"
#include "ycommand/Export.h"

extern YCMD_API IdxBrowseClientInterrupt InterruptCallback;
extern YCMD_API KsEvent m_ksEvent;
