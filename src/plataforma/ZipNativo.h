#pragma once

// What zip files need of each system (posix/Zip.cpp, windows/Zip.cpp). Internal to src/plataforma.

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>

#include "plataforma/Resultado.h"

namespace orvendal::zip {

// Names read under a UTF-8 locale on this thread while it lives: libarchive converts them to the
// locale's character set and gives none that does not fit. Windows converts from UTF-16 itself.
class LocaleUtf8 {
  public:
    LocaleUtf8();
    ~LocaleUtf8();
    LocaleUtf8(const LocaleUtf8&) = delete;
    LocaleUtf8& operator=(const LocaleUtf8&) = delete;

  private:
    void* propio_ = nullptr;
    void* anterior_ = nullptr;
};

// The entry's type, mode, size and time from the file at `origen`, or why it could not be read.
Resultado<> describir(archive_entry* e, const std::filesystem::path& origen);
int abrirParaLeer(archive* a, const std::filesystem::path& ruta);

}  // namespace orvendal::zip
