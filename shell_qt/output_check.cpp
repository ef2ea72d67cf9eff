// The standard streams closed and checked at the program's end.
#include "output_check.h"

#include <stdio_ext.h>

#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "error_report.h"
#include "locale_text.h"
#include "message_text.h"

namespace {

// Closes `stream`; 0 when everything given to it was written, else the
// system's error (-1 where it gave none). A stream the program never
// opened (closed by whoever started it) is no failure unless written to.
int Close(FILE* stream) {
    const bool pending = __fpending(stream) != 0;
    const bool failedBefore = ferror(stream) != 0;
    errno = 0;
    const bool failedNow = fclose(stream) != 0;
    const int error = errno;
    if (failedBefore || (failedNow && (pending || error != EBADF))) return failedNow && error != 0 ? error : -1;
    return 0;
}

}  // namespace

int CheckedExitStatus(int status) {
    if (const int error = Close(stdout)) {
        // The program's translation is gone with its application by now.
        std::string message = TranslatedAlone("Output", QT_TRANSLATE_NOOP("Output", "write error"));
        if (error > 0) message += ": " + FromLocaleEncoding(std::strerror(error));
        WriteErrorLine(message);
        if (status == 0) status = 1;
    }
    if (Close(stderr) != 0 && status == 0) status = 1;
    return status;
}
