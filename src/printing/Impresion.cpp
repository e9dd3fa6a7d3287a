#include "printing/Impresion.h"
