// The app's own code starts here; the shell and the games build on it.
namespace tandorel {
const char* appName() {
    return "Tandorel";
}
}  // namespace tandorel
