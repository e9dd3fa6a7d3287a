/*
 * Checks the database wrapper on real SQLite files: values bound to a statement and read back row
 * by row, and the error given for a file that is no database. Parameters are numbered from 1 and
 * columns from 0, as in SQLite.
 */
#include "plataforma/BaseDatos.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

TEST(BaseDatos, ValuesGoInByBindingAndComeBackAsTheyWere) {
    pruebas::DirectorioTemporal t;
    auto base = bd::BaseDatos::abrir(t.ruta() / "b.sqlite");
    ASSERT_TRUE(base.ok());
    ASSERT_TRUE(base->ejecutar("CREATE TABLE t(a TEXT, b INTEGER)").ok());
    auto insertar = base->preparar("INSERT INTO t VALUES (?1, ?2)");
    ASSERT_TRUE(insertar.ok());
    // Pasted into the SQL, the quote would end the literal and the rest would run as a statement;
    // bound, it is only text.
    const std::string raro = "x'); DROP TABLE t; --\n\xC3\xB1";
    ASSERT_TRUE(insertar->ligar(1, raro).ligar(2, 7LL).correr().ok());
    // SQLite refuses new values on a statement that has been run and not reset.
    insertar->reiniciar();
    ASSERT_TRUE(insertar->ligarOpcional(1, std::nullopt).ligar(2, 8LL).correr().ok());
    auto leer = base->preparar("SELECT a, b FROM t ORDER BY b");
    ASSERT_TRUE(leer.ok());
    ASSERT_TRUE(leer->paso().valor());
    EXPECT_EQ(leer->texto(0), raro);
    EXPECT_EQ(leer->entero(1), 7);
    ASSERT_TRUE(leer->paso().valor());
    // The NULL bound through nullopt reads back as empty text.
    EXPECT_EQ(leer->texto(0), "");
    EXPECT_FALSE(leer->paso().valor());
}

TEST(BaseDatos, AFileThatIsNoDatabaseIsToldDamaged) {
    pruebas::DirectorioTemporal t;
    pruebas::escribir(t.ruta() / "b.sqlite", std::string(8192, 'x'));
    auto base = bd::BaseDatos::abrir(t.ruta() / "b.sqlite");
    // Opening succeeds because SQLite does not read the header until a statement needs it, so the
    // damage shows at the first query.
    ASSERT_TRUE(base.ok());
    auto r = base->ejecutar("SELECT * FROM sqlite_master");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().danada) << r.error().fallo.motivo;
    auto sql = base->ejecutar("THIS IS NOT SQL");
    ASSERT_FALSE(sql.ok());
}

}  // namespace
}  // namespace orvendal
