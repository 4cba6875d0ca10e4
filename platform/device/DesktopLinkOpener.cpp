/*
 * Looks up xdg-open and either answers at once on the calling thread or leaves running it, and
 * answering, to a worker job.
 */
#include "platform/device/DesktopLinkOpener.h"

#include "platform/core/Log.h"
#include "platform/device/ExternalProgram.h"
#include "platform/device/WorkerJobs.h"

namespace Platform {

void DesktopLinkOpener::Open(const std::string& link, const NativeAnswer& answer,
                             const std::string& openedAnswer, const std::string& loggedAnswer) {
    const std::optional<std::filesystem::path> xdgOpen = ExternalProgram::FindOnPath("xdg-open");
    if (!xdgOpen) {
        Log::Info("[NativePlugins] Would open {} (no xdg-open on PATH)", link);
        answer.Success(loggedAnswer);
        return;
    }
    // Captures copies, since the references passed to Open may be gone by the time the job runs.
    WorkerJobs::Run([program = *xdgOpen, link, answer, openedAnswer] {
        const ExternalProgram::Result result = ExternalProgram::Run(program, {link});
        if (result.Succeeded()) {
            answer.Success(openedAnswer);
        } else {
            answer.Error(result.error);
        }
    });
}

}  // namespace Platform
