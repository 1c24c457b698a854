/*
 * Turns the exception being handled into a message for the current application, or for the log
 * when there is none.
 */
#include "engine/routine/event.h"

#include "engine/base/log.h"
#include "engine/scene/application.h"

namespace engine {

void ReportCurrentException(const Entity* culprit) {
    std::string message = "an exception of an unknown type";
    try {
        // Throws the current exception again to learn its type, so call this only while one is
        // being handled; otherwise the program terminates.
        throw;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    if (Application* application = Application::Current()) {
        application->ReportError(message, culprit);
    } else {
        LogError(message);
    }
}

}  // namespace engine
