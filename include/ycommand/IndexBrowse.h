#pragma once
// What the index commands share with the calling program: the interrupt
// object that their SIGINT handler sets and the index-browse client watches,
// and the event that `ylist backupfiles` signals when it ends.

#include "idxbrowse/IdxBrowseClient.h"
#include "kslib/KsEvent.h"
#include "ycommand/Export.h"

extern YCMD_API IdxBrowseClientInterrupt InterruptCallback;
extern YCMD_API KsEvent m_ksEvent;
