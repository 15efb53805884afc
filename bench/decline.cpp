// Declension speed: 100 000 generated full names through declension_fio_by_case (five cases,
// initials of the name and of every case, the three name parts), on one core.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "rules/names/fio.h"

namespace {

using tarvena::Cell;
using tarvena::Table;

// Surnames are made from roots and endings of several shapes, so that the table holds
// thousands of different surnames as a large college's does; first names and patronymics
// repeat, as they do in life.
const std::vector<std::string> kRoots = {
    "Иван", "Петр", "Сидор", "Кузнец", "Смирн", "Соколь", "Волк", "Медвед", "Орл", "Лебед", "Козл", "Зайц",
    "Морозь", "Голуб", "Журавл", "Соловь", "Воробь", "Синиц", "Грач", "Щегл", "Карп", "Щук", "Окун", "Сом",
    "Бел", "Черн", "Сер", "Рыж", "Рус", "Бур", "Зелен", "Крас", "Светл", "Тих", "Быстр", "Добр", "Мал",
    "Больш", "Стар", "Нов", "Молод", "Кругл", "Прям", "Высок", "Низк", "Широк", "Глубок", "Жар", "Холод",
    "Студен", "Тепл", "Сух", "Мокр", "Ясн", "Тёмн", "Горн", "Полев", "Лесн", "Речн", "Озёрн", "Морск",
    "Степн", "Луг", "Бор", "Дуб", "Клён", "Берёз", "Осин", "Липн", "Ольх", "Ряб", "Калин", "Малин",
    "Вишн", "Яблон", "Груш", "Слив", "Орех", "Жёлуд", "Колос", "Зерн", "Мельн", "Пекар", "Кузьм", "Гончар",
    "Плотник", "Столяр", "Кожевник", "Ткач", "Портн", "Сапожн", "Рыбак", "Охотн", "Пастух", "Конюх", "Пахар",
    "Косар", "Жнец", "Сеятел", "Садовн", "Огородн", "Пчелин", "Медов", "Воскр", "Субботн", "Пятниц",
    "Середин", "Крайн", "Верхн", "Нижн", "Заречн", "Подгорн", "Загорск", "Поле", "Лугов", "Борис", "Глеб",
    "Ярослав", "Всеволод", "Мстислав", "Святослав", "Владимир", "Александр", "Никола", "Степан", "Тарас",
    "Остап", "Богдан", "Назар", "Харитон", "Прохор", "Евдоким", "Ерофе", "Тимофе", "Матве", "Андре",
    "Серге", "Алексе", "Дмитри", "Григор", "Васил", "Федот", "Фом", "Лук", "Кирилл", "Мефоди", "Антон"};
const std::vector<std::string> kMaleEndings = {"ов", "ин", "ский", "ко", "ук", "ой", "ых", "ев-Ивашов"};
const std::vector<std::string> kFemaleEndings = {"ова", "ина", "ская", "ко", "ук", "ая", "ых", "ева-Ивашова"};
const std::vector<std::string> kMaleNames = {
    "Александр", "Дмитрий", "Максим", "Артём", "Михаил", "Даниил", "Кирилл", "Андрей", "Егор", "Никита",
    "Илья", "Алексей", "Матвей", "Тимофей", "Роман", "Владимир", "Ярослав", "Фёдор", "Георгий", "Лев",
    "Павел", "Пётр", "Николай", "Евгений", "Игорь", "Руслан", "Тимур", "Эмиль", "Савелий", "Арсений"};
const std::vector<std::string> kFemaleNames = {
    "Анна", "Мария", "Елена", "Ольга", "Наталья", "Татьяна", "Ирина", "Светлана", "Екатерина", "Юлия",
    "Анастасия", "Дарья", "Полина", "Ксения", "Виктория", "Алина", "Софья", "Алиса", "Любовь", "Алсу",
    "Вероника", "Валерия", "Арина", "Елизавета", "Варвара", "Кристина", "Маргарита", "Анна-Мария", "Зоя", "Лилия"};
const std::vector<std::string> kFathers = {
    "Иван", "Сергее", "Андрее", "Алексее", "Дмитрие", "Александр", "Николае", "Владимир", "Михайл", "Виктор",
    "Юрье", "Игоре", "Олег", "Евгенье", "Петр", "Павл", "Никитич", "Ильич", "Кузьмич", "Ринат"};

std::string patronymic(const std::string& father, bool female) {
  if (father.ends_with("ич")) {  // Никитич / Никитична
    return female ? father + "на" : father;
  }
  return father + (female ? "вна" : "вич");
}

Table make_names(std::size_t count) {
  Table table({"ФИО"});
  table.reserve_rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    const bool female = i % 2 == 1;
    const auto& endings = female ? kFemaleEndings : kMaleEndings;
    const auto& names = female ? kFemaleNames : kMaleNames;
    const std::string surname = kRoots[(i / 2) % kRoots.size()] + endings[(i / 2 / kRoots.size()) % endings.size()];
    const std::string& name = names[(i * 7 + i / 13) % names.size()];
    const std::string father = kFathers[(i * 11 + i / 17) % kFathers.size()];
    table.append_row({Cell(surname + " " + name + " " + patronymic(father, female))});
  }
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  // The number of names may be given (smaller runs under a profiler).
  const std::size_t kNames = argc > 1 ? std::stoul(argv[1]) : 100'000;
  Table table = make_names(kNames);

  // CPU time as well as wall time: the machine is shared, and the work runs on one core.
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  tarvena::names::declension_fio_by_case(table);
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("declension_fio_by_case: %zu names (32 columns each)\n", kNames);
  std::printf("  cpu  %.3f s, %.0f names/s\n", cpu, kNames / cpu);
  std::printf("  wall %.3f s, %.0f names/s\n", wall, kNames / wall);
  std::printf("sample: %s -> %s\n", table.at(kNames - 1, "ФИО").as_text().c_str(),
              table.at(kNames - 1, "Творительный_падеж").as_text().c_str());
  return 0;
}
