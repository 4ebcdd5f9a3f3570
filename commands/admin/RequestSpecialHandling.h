#pragma once
// What yoperation execute does to two kinds of request before it sends them.
// A browse request of the index must name an output file, receives the
// session's token, and is refused for a local sign-in (-localadmin,
// -localuser) of a process that does not run as root. A task-creation request
// of such a sign-in receives, in each file-system subtask, the local user's
// access information. Both are decided on the request as it will run: its
// text, or the element its tag or moniker names, with the name and value
// pairs put in (xmlmsg/ComposedRequest.h); which message that is, the message
// layer decides (xmlmsg/MessageType.h), in either of its forms. A request
// changed here is sent as that text, its pairs in it. For such a sign-in a
// request that cannot be read, or that the SDK reads unseen (a binary request
// file), is refused, so that the access information cannot be left out by
// writing the request another way.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"

// Prepares the request (the session is open; the request text, tag, insert
// flag and output file name are in the record): changes its text, or refuses
// it and stops with the command's code. Sets browse for a browse request.
Stop PrepareSpecialRequest(CommandFrame& frame, _YExecuteParams& request, bool& browse);
