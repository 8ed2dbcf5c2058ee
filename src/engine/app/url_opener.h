#pragma once
// Who opens a web link for the game. The App checks a link before handing it over (see
// App::OpenURL); an opener only has to open it.
//
//   SystemUrlOpener     the desktop's browser, through xdg-open
//   RecordingUrlOpener  opens nothing and remembers what it was asked: headless runs and tests
//
//   engine::RecordingUrlOpener recorder;
//   recorder.Open("https://example.org");
//   recorder.Opened();  // {"https://example.org"}

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener();
    // Opens `url`; false when it could not even be handed to whatever opens it.
    virtual bool Open(const std::string& url) = 0;
};

// Starts `program URL` (xdg-open unless told otherwise) as a child process, with the URL as a
// single argument and no shell in between, so nothing in a URL can be run as a command. Open
// returns once the program started; it does not wait for the browser. A program that cannot be
// started, or that exits with an error, is logged. Where no program can be started at all (the
// browser build), the link is handed to SDL, which opens it in a new tab of the page's browser.
class SystemUrlOpener : public UrlOpener {
public:
    // `program` is looked up on PATH unless it contains a '/'.
    explicit SystemUrlOpener(std::string program = "xdg-open");
    bool Open(const std::string& url) override;

private:
    std::string program_;
};

class RecordingUrlOpener : public UrlOpener {
public:
    // Remembers the URL and reports success.
    bool Open(const std::string& url) override;
    // Every URL asked for, oldest first.
    const std::vector<std::string>& Opened() const { return opened_; }
    void Clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
