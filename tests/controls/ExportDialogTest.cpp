/*
 * Checks that FileStemOf turns accented window titles into plain lower-case file stems, one table
 * row per test.
 */
#include "controls/ExportDialog.h"

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

namespace chua {
namespace {

struct StemRow {
  const char* name;
  const char* title;
  const char* stem;
};

// "Solução exata" loses its cedilla and tilde, its capital becomes small and its space a hyphen:
// "solucao-exata". "Explorar" has only its capital to change.
constexpr StemRow kStemRows[] = {
    {"Exact", "Solução exata", "solucao-exata"},
    {"Euler", "Método de Euler", "metodo-de-euler"},
    {"Trapezoid", "Método dos trapézios", "metodo-dos-trapezios"},
    {"Section", "Seção estroboscópica", "secao-estroboscopica"},
    {"Plane", "Mapa de parâmetros", "mapa-de-parametros"},
    {"Plain", "Explorar", "explorar"},
};

class FileStemTest : public testing::TestWithParam<StemRow> {};

TEST_P(FileStemTest, TheTitleWithoutAccentsInLowerCaseJoinedByHyphens) {
  EXPECT_EQ(FileStemOf(QString::fromUtf8(GetParam().title)).toStdString(), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(Titles, FileStemTest, testing::ValuesIn(kStemRows), test::RowName);

}  // namespace
}  // namespace chua
