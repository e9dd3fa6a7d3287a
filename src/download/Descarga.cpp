#include "download/Descarga.h"
