#include <gtest/gtest.h>

#include "servicio/Alumnos.h"
#include "servicio/Materias.h"
#include "servicio/MatrizRespuesta.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

template <class C>
std::vector<std::string> ids(const C& c) {
    std::vector<std::string> v;
    for (const auto& r : c) v.push_back(r.id);
    return v;
}

TEST(Matriz, SplittingKeepsEmptyPieces) {
    using V = std::vector<std::string_view>;
    EXPECT_TRUE(matriz::registros("").empty());
    EXPECT_EQ(matriz::registros("a\xAE"
                                "b\xAE"),
              (V{"a", "b", ""}));
    EXPECT_EQ(matriz::registros("a\xAE\xAE"
                                "b"),
              (V{"a", "", "b"}));
    EXPECT_EQ(matriz::campos("12, 5A ,"), (V{"12", " 5A ", ""}));
    EXPECT_EQ(matriz::campos("12@|@Algebra,II@|@x", matriz::kSeparadorPlanilla), (V{"12", "Algebra,II", "x"}));
    EXPECT_EQ(matriz::campos("12,Algebra", matriz::kSeparadorPlanilla), (V{"12,Algebra"}));
}

TEST(Salones, LoadsRecordsAndListLines) {
    Salones s;
    s.cargar("12,5A\xAE\r\n13,5B\xAE");
    EXPECT_EQ(ids(s), (std::vector<std::string>{"12", "13"}));
    EXPECT_EQ(s[1].nombre, "5B");
    EXPECT_EQ(s.lineas(), (std::vector<std::string>{"12   : 5A", "\r\n13   : 5B"}));
}

TEST(Salones, RepeatedIdKeepsTheFirstRecordButAddsTheLine) {
    Salones s;
    s.cargar(
        "12,5A\xAE"
        "12,5B\xAE"
        "a7,x\xAE"
        "A7,y\xAE");
    EXPECT_EQ(s.size(), 2u);
    ASSERT_TRUE(s.buscar("12"));
    EXPECT_EQ(s.buscar("12")->nombre, "5A");
    ASSERT_TRUE(s.buscar("a7"));
    EXPECT_EQ(s.buscar("a7")->nombre, "x");
    EXPECT_EQ(s.buscar("A7")->id, "a7");
    EXPECT_EQ(s.lineas().size(), 4u);
}

TEST(Salones, PiecesWithoutTwoFieldsAddNothing) {
    Salones s;
    s.cargar("");
    s.cargar("sin coma\xAE");
    s.cargar(",vacio\xAE");
    EXPECT_EQ(s.size(), 1u);  // an empty id is still an id
    ASSERT_TRUE(s.buscar(""));
    EXPECT_EQ(s.buscar("")->nombre, "vacio");
    EXPECT_EQ(s.lineas(), std::vector<std::string>{"   : vacio"});
}

TEST(Salones, SecondLoadAppends) {
    Salones s;
    s.cargar("1,a\xAE");
    s.cargar(
        "2,b\xAE"
        "1,c\xAE");
    EXPECT_EQ(ids(s), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(s[0].nombre, "a");
    EXPECT_EQ(s.lineas().size(), 3u);
}

TEST(Alumnos, FieldsAsReceivedIdWithoutLineBreaks) {
    Alumnos a;
    a.cargar(
        "7,ANA\xAE\r\n8\r,  Luis P\xE9rez ,201\xAE"
        "9,Ana, Maria\xAE");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].nombre, "ANA");
    EXPECT_EQ(a[1].id, "8");
    EXPECT_EQ(a[1].nombre, "  Luis P\xE9rez ");
    EXPECT_EQ(a[2].nombre, "Ana");
    EXPECT_EQ(a.buscar("8")->nombre, a[1].nombre);
}

TEST(Materias, NeedsThreeFields) {
    Materias m;
    m.cargar(
        "1,MATEMATICAS,MATEMATICAS,extra\xAE"
        "2,ETICA\xAE");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].area, "MATEMATICAS");
    m.cargar("3,FISICA,CIENCIAS\xAE");
    EXPECT_EQ(m.size(), 2u);
}

TEST(Coleccion, MissingKeyIsReported) {
    ColeccionClaves<Salon, 2> s;
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.agregar({"12", "5A"}));
    EXPECT_TRUE(s.agregar({"13", "5B"}));
    EXPECT_FALSE(s.buscar("99"));
    EXPECT_FALSE(s.buscar(""));
    EXPECT_EQ(ids(s), (std::vector<std::string>{"12", "13"}));
    EXPECT_FALSE(s.empty());
}

TEST(Coleccion, KeysIgnoreWindows1252CaseAndTheFirstRecordStays) {
    ColeccionClaves<Alumno, 2> a;
    EXPECT_TRUE(
        a.agregar({"pe\xF1"
                   "a",
                   "Ana"}));
    EXPECT_FALSE(
        a.agregar({"PE\xD1"
                   "A",
                   "Otra"}));
    EXPECT_EQ(a.size(), 1u);
    auto r = a.buscar(
        "Pe\xD1"
        "a");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nombre, "Ana");
    EXPECT_EQ(r->id,
              "pe\xF1"
              "a");
}

// Many records, and keys that differ only in case or in one byte: each is found as itself, in
// the order stored, after the table has grown many times.
TEST(Coleccion, ThousandsOfRecordsAreFoundAgainInOrder) {
    ColeccionClaves<Materia, 3> m;
    for (int i = 0; i < 20000; ++i) {
        const std::string id = std::string("m").append(std::to_string(i));
        ASSERT_TRUE(m.agregar({id, "nombre " + id, i % 2 ? "" : "area"}));
    }
    EXPECT_FALSE(m.agregar({"M19999", "repetida", "x"}));
    ASSERT_EQ(m.size(), 20000u);
    int n = 0;
    for (const Materia& x : m) {
        const std::string id = std::string("m").append(std::to_string(n));
        ASSERT_EQ(x.id, id);
        ASSERT_EQ(x.nombre, "nombre " + id);
        ASSERT_EQ(x.area, n % 2 ? "" : "area");
        auto hallada = m.buscar(std::string("M").append(std::to_string(n)));
        ASSERT_TRUE(hallada) << n;
        ASSERT_EQ(hallada->nombre, x.nombre);
        ++n;
    }
    EXPECT_EQ(n, 20000);
    EXPECT_FALSE(m.buscar("m20000"));
}

}  // namespace
}  // namespace orvendal
