/*
 * Turns the command line into a Request. Parse walks the arguments once: one that begins with two
 * dashes takes the next as its value and goes to SetOption, and the others become subjects through
 * ParseSubject. Numeric text goes through Numbers, which checks the count and throws an error that
 * quotes the text. Options left out keep the defaults of Request.
 */
#include "view/request.h"

#include "engine/base/error.h"

#include <sstream>

namespace view {

// The defaults for the output, size, frames and turn repeat those of Request by hand, so change
// both together.
const char* const kUsage = R"(usage: duskfall-view [OPTION]... PATH[@X,Y,Z[,YAW]]...

Draws scenes (/scenes/...), templates and models of the packed content to a PNG. Templates with no place are lined up and
framed; interface templates go under a canvas; with /scenery/... the camera stands where a battle's does.

  --out FILE        where to write (view.png)
  --size WxH        of the picture (1280x720)
  --frames N        frames of 1/60 s to run first (30)
  --hour H          of the sky
  --weather N       a preset of /sky/sky: 0 clear, 1 cloudy, 3 fog, 4 rain, 6 snow
  --camera X,Y,Z    where the camera stands
  --look X,Y,Z      what it looks at
  --fov DEGREES     its vertical field of view (35)
  --turn DEGREES    how far lined-up templates are turned from facing the camera (25)
  --columns N       templates to a row
  --quality low     no smoothing of edges
  --language L      loads the tables and the texts, English or Korean; interface templates get English unasked
  --show NAME       shows the interface element of that name; may be repeated
  --activate NAME   activates every object of that name; may be repeated
  --play STATE      plays that animation state on everything that has it
  --thumbnails DIR  runs the ImageCaptureTool among the subjects, which writes its pictures under DIR
)";

namespace {

/// From "1,2.5,-3" or "1280x720".
std::vector<float> Numbers(const std::string& text, std::size_t least, std::size_t most) {
    std::vector<float> numbers;
    std::istringstream stream(text);
    // After a number one character is skipped, whatever it is, which is how both "," and "x"
    // separate. "1280x720" reads 1280, skips the x and reads 720.
    for (float number = 0; stream >> number; stream.ignore()) numbers.push_back(number);
    // Reaching the end tells a finished text from one that stopped at something unreadable: "abc"
    // stops at once and throws. Empty text fails by its count.
    if (!stream.eof() || numbers.size() < least || numbers.size() > most) {
        throw engine::Error("'" + text + "' should be " + std::to_string(least) + " number(s)");
    }
    return numbers;
}

float Number(const std::string& text) {
    return Numbers(text, 1, 1)[0];
}

// Needs at least three numbers; the callers have Numbers check that first.
engine::Vec3 Point(const std::vector<float>& numbers) {
    return {numbers[0], numbers[1], numbers[2]};
}

Subject ParseSubject(const std::string& text) {
    const std::size_t at = text.find('@');
    // Without an "@" the whole text is the path. "models/tree@1,0,2,90" becomes the path
    // "/models/tree" at (1, 0, 2) with yaw 90.
    Subject subject{(text.starts_with('/') ? "" : "/") + text.substr(0, at)};
    // Position stays unset when no place is given, which tells the stage that it may line the
    // subject up.
    if (at != std::string::npos) {
        const std::vector<float> numbers = Numbers(text.substr(at + 1), 3, 4);
        subject.position = Point(numbers);
        subject.yaw = numbers.size() == 4 ? numbers[3] : 0;
    }
    return subject;
}

void SetOption(Request& request, const std::string& name, const std::string& value) {
    // Whole-number fields drop the fraction, so "--frames 2.5" runs 2. A repeated option replaces
    // its earlier value, except --show and --activate, which collect theirs. A quality other than
    // "low" means normal quality and is no error.
    if (name == "--out")
        request.output = value;
    else if (name == "--size")
        request.size = {Numbers(value, 2, 2)[0], Numbers(value, 2, 2)[1]};
    else if (name == "--frames")
        request.frames = Number(value);
    else if (name == "--hour")
        request.hour = Number(value);
    else if (name == "--weather")
        request.weather = Number(value);
    else if (name == "--camera")
        request.camera = Point(Numbers(value, 3, 3));
    else if (name == "--look")
        request.look = Point(Numbers(value, 3, 3));
    else if (name == "--fov")
        request.fieldOfView = Number(value);
    else if (name == "--turn")
        request.turn = Number(value);
    else if (name == "--columns")
        request.columns = Number(value);
    else if (name == "--quality")
        request.lowQuality = value == "low";
    else if (name == "--show")
        request.shown.push_back(value);
    else if (name == "--activate")
        request.activated.push_back(value);
    else if (name == "--play")
        request.animation = value;
    else if (name == "--language")
        request.language = value;
    else if (name == "--thumbnails")
        request.thumbnails = value;
    else
        throw engine::Error("there is no option " + name);
}

}  // namespace

Request Request::Parse(std::span<char* const> arguments) {
    Request request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        if (!argument.starts_with("--")) {
            request.subjects.push_back(ParseSubject(argument));
        } else if (++i < arguments.size()) {
            // The condition above has already moved i to the value, and the loop's own step then
            // passes it. A value may therefore begin with dashes itself.
            SetOption(request, argument, arguments[i]);
        } else {
            throw engine::Error(argument + " needs a value");
        }
    }
    // Numbers checks the count but not the range, so a size such as 0x720 is caught here.
    if (request.size.x < 1 || request.size.y < 1) throw engine::Error("the size must be at least 1x1");
    return request;
}

}  // namespace view
