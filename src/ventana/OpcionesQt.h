#pragma once

#include <string>
#include <vector>

namespace orvendal {

// The window's arguments split in two: Qt's own options (with their values), which go to
// QApplication, and the rest, which are the program's. Both keep the program's name first.
class OpcionesQt {
  public:
    OpcionesQt(int argc, char** argv);
    OpcionesQt(const OpcionesQt&) = delete;
    OpcionesQt& operator=(const OpcionesQt&) = delete;

    int propiosArgc() const { return static_cast<int>(propios_.size()) - 1; }
    const char* const* propiosArgv() const { return propios_.data(); }
    int deQtArgc() const { return static_cast<int>(deQt_.size()) - 1; }
    char** deQtArgv() { return deQt_.data(); }

  private:
    std::vector<const char*> propios_;
    std::vector<char*> deQt_;
};

// Whether `argumento` is one of Qt's options, and whether it takes the next argument as its value.
bool esOpcionQt(const std::string& argumento, bool& llevaValor);

}  // namespace orvendal
