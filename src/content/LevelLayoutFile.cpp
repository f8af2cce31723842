/*
 * Reads hand-made layouts and the table of their variants from JSON, and lists the numbered layout
 * files of a folder. LayoutReader checks each value as it reads it and reports a failure with its
 * place in the document, such as "/bricks/3/col". Bricks from the row picture and from the list
 * both end in Put, which gives each cell to one brick at most. The three public methods collect
 * into local values and hand them over only on success, so the caller's data survives an error.
 */
#include "content/LevelLayoutFile.h"

#include <array>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "content/JsonReader.h"
#include "content/LevelKindNames.h"
#include "model/FieldGeometry.h"

namespace salvo {

namespace {

using Json = JsonReader::Json;
using R = JsonReader;
namespace Ranges = LevelRanges;

// Letters of the row picture and the brick kinds they stand for; a bare number is a plain brick.
constexpr std::array<std::pair<char, EBrickType>, 6> ROW_LETTERS{{
    {'h', EBrickType::EXPLOSION_HORIZONTAL},
    {'v', EBrickType::EXPLOSION_VERTICAL},
    {'x', EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL},
    {'c', EBrickType::EXPLOSION_CIRCLE_R1},
    {'m', EBrickType::MILL},
    {'s', EBrickType::SPINNER},
}};

std::string CellName(int column, int row) {
  return "column " + std::to_string(column) + ", row " + std::to_string(row);
}

// Reads one document: Read moves the layout out and the taken cells stay marked, so each file
// needs a new reader. The steps count on R::Fail not returning, for example where `*kind` is read
// right after a failed lookup.
class LayoutReader {
 public:
  explicit LayoutReader(float blockSize) : grid_(blockSize) {}

  LevelLayout Read(const Json& root) {
    R::Object(root, "");
    R::OnlyKnown(root, {"note", "rows", "bricks", "obstacles"}, "");
    if (const Json* note = R::Optional(root, "note")) layout_.note = R::String(*note, "/note");
    // The row picture goes first, so when a listed brick names a cell the picture has filled, the
    // error points at the listed brick.
    if (const Json* rows = R::Optional(root, "rows")) ReadRows(*rows);
    if (const Json* bricks = R::Optional(root, "bricks")) {
      R::Array(*bricks, "/bricks");
      for (size_t i = 0; i < bricks->size(); ++i)
        ReadBrick((*bricks)[i], R::Child("/bricks", i));
    }
    if (const Json* obstacles = R::Optional(root, "obstacles")) {
      R::ArrayOf(*obstacles, "/obstacles", Ranges::MAX_OBSTACLES);
      for (size_t i = 0; i < obstacles->size(); ++i)
        ReadObstacle((*obstacles)[i], R::Child("/obstacles", i));
    }
    // The explicit move is needed because a member, unlike a local variable, would be copied on
    // return.
    return std::move(layout_);
  }

 private:
  // The index of a string is its row number. Fewer rows than the maximum are fine and leave the
  // rest of the field empty, but each row must give all its cells, with "." for an empty one. Any
  // run of spaces separates cells, so columns may be aligned freely.
  void ReadRows(const Json& rows) {
    R::Array(rows, "/rows");
    if (rows.size() > static_cast<size_t>(FieldGeometry::MAX_ROWS))
      R::Fail("/rows", "at most " + std::to_string(FieldGeometry::MAX_ROWS) + " rows, found " +
                           std::to_string(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::string place = R::Child("/rows", r);
      std::istringstream cells(R::String(rows[r], place));
      std::vector<std::string> tokens;
      for (std::string token; cells >> token;)
        tokens.push_back(token);
      if (tokens.size() != static_cast<size_t>(FieldGeometry::COLUMNS))
        R::Fail(place, "a row has " + std::to_string(FieldGeometry::COLUMNS) + " cells, found " +
                           std::to_string(tokens.size()));
      for (size_t c = 0; c < tokens.size(); ++c)
        ReadCell(tokens[c], static_cast<int>(c), static_cast<int>(r),
                 place + " column " + std::to_string(c));
    }
  }

  // A token is ".", a number, or one kind letter and a number: "12" is a default brick with number
  // 12, and "v12" a vertical explosion with the same number. Letters are matched in lower case
  // only.
  void ReadCell(const std::string& token, int column, int row, const std::string& place) {
    if (token == ".") return;
    EBrickType kind = EBrickType::DEFAULT;
    std::string digits = token;
    if (std::isalpha(static_cast<unsigned char>(token[0]))) {
      bool known = false;
      for (const auto& [letter, type] : ROW_LETTERS)
        if (letter == token[0]) {
          kind = type;
          known = true;
        }
      if (!known) R::Fail(place, "unknown brick letter");
      digits = token.substr(1);
    }
    // Six digits at most keep std::stoi within int, since 999999 is the largest value it can meet.
    // A lone letter leaves no digits and is refused, as is a sign: "-5" fails the digit test.
    bool isNumber = !digits.empty() && digits.size() <= 6;
    for (char ch : digits)
      isNumber = isNumber && std::isdigit(static_cast<unsigned char>(ch));
    if (!isNumber) R::Fail(place, "expected \".\" or a number with an optional kind letter");
    const int number = std::stoi(digits);
    if (!Ranges::NUMBER.Holds(number))
      R::Fail(place, "a brick's number " + Ranges::Text(Ranges::NUMBER));
    LayoutBrick brick;
    brick.kind = kind;
    brick.number = number;
    Put(std::move(brick), column, row, place);
  }

  // Listed bricks can have what a row cell cannot express: a rotation, or a moving kind with its
  // path. The cell must be whole numbers, because Put uses it as the key for taken cells. Absent
  // optional members keep the defaults of LayoutBrick.
  void ReadBrick(const Json& j, const std::string& place) {
    R::Object(j, place);
    R::OnlyKnown(j, {"kind", "col", "row", "number", "rotation", "path", "speed", "freeze"}, place);
    LayoutBrick brick;
    const std::string kindPlace = R::Child(place, "kind");
    const std::string kindName = R::String(R::Member(j, "kind", place), kindPlace);
    auto kind = LevelKindNames::ParseBrickType(kindName);
    if (!kind) R::Fail(kindPlace, "unknown brick kind");
    brick.kind = *kind;
    const int column = R::Int(R::Member(j, "col", place), R::Child(place, "col"));
    const int row = R::Int(R::Member(j, "row", place), R::Child(place, "row"));
    if (column < 0 || column >= FieldGeometry::COLUMNS)
      R::Fail(R::Child(place, "col"), "columns run from 0 to 10");
    if (row < 0 || row >= FieldGeometry::MAX_ROWS)
      R::Fail(R::Child(place, "row"), "rows run from 0 to 15");
    brick.number =
        R::IntIn(R::Member(j, "number", place), R::Child(place, "number"), Ranges::NUMBER);
    if (const Json* rotation = R::Optional(j, "rotation"))
      brick.rotation = R::FloatIn(*rotation, R::Child(place, "rotation"), Ranges::DEGREES);

    const bool moving = brick.kind == EBrickType::MOVING;
    // Refused rather than ignored, so a path on a brick of the wrong kind shows up as an error
    // instead of a brick that stands still.
    for (const char* key : {"path", "speed", "freeze"})
      if (!moving && R::Optional(j, key))
        R::Fail(R::Child(place, key), "only a moving brick has \"" + std::string(key) + "\"");
    if (moving) {
      const std::string pathPlace = R::Child(place, "path");
      const Json& path = R::ArrayOf(R::Member(j, "path", place), pathPlace, Ranges::MAX_WAYPOINTS);
      if (path.empty()) R::Fail(pathPlace, "a moving brick needs at least one waypoint");
      for (size_t i = 0; i < path.size(); ++i) {
        const std::string at = R::Child(pathPlace, i);
        R::Array(path[i], at);
        if (path[i].size() != 2) R::Fail(at, "expected [col, row]");
        // Waypoints may be fractional cells and are stored as world positions. They are not
        // entered in the taken cells, so a path may cross cells that hold other bricks.
        brick.path.push_back(
            Vec3::FromXY(grid_.CellCentre(R::FloatIn(path[i][0], R::Child(at, 0), Ranges::COLUMN),
                                          R::FloatIn(path[i][1], R::Child(at, 1), Ranges::ROW))));
      }
      if (const Json* speed = R::Optional(j, "speed")) {
        brick.speed = R::FloatIn(*speed, R::Child(place, "speed"), Ranges::MOVE_SPEED);
      }
      if (const Json* freeze = R::Optional(j, "freeze")) {
        const std::string axes = R::String(*freeze, R::Child(place, "freeze"));
        // Each letter sets its own flag, so "xz" freezes x and z, the order is free, a repeated
        // letter changes nothing and an empty string freezes no axis.
        for (char axis : axes) {
          if (axis == 'x')
            brick.freezeX = true;
          else if (axis == 'y')
            brick.freezeY = true;
          else if (axis == 'z')
            brick.freezeZ = true;
          else
            R::Fail(R::Child(place, "freeze"), "axes are x, y and z");
        }
      }
    }
    Put(std::move(brick), column, row, place);
  }

  // Obstacles may sit between cells, so column and row are floats and do not pass through Put: an
  // obstacle can share a cell with a brick or with another obstacle.
  void ReadObstacle(const Json& j, const std::string& place) {
    R::Object(j, place);
    R::OnlyKnown(j, {"kind", "col", "row", "rotation", "speed", "right"}, place);
    LayoutObstacle obstacle;
    const std::string kindPlace = R::Child(place, "kind");
    const std::string kindName = R::String(R::Member(j, "kind", place), kindPlace);
    auto kind = LevelKindNames::ParseDynamicType(kindName);
    if (!kind) R::Fail(kindPlace, "unknown obstacle kind");
    obstacle.kind = *kind;
    obstacle.column = R::Float(R::Member(j, "col", place), R::Child(place, "col"));
    obstacle.row = R::Float(R::Member(j, "row", place), R::Child(place, "row"));
    if (!Ranges::COLUMN.Holds(obstacle.column))
      R::Fail(R::Child(place, "col"), "columns run from 0 to 10");
    if (!Ranges::ROW.Holds(obstacle.row)) R::Fail(R::Child(place, "row"), "rows run from 0 to 15");
    obstacle.position = Vec3::FromXY(grid_.CellCentre(obstacle.column, obstacle.row));
    if (const Json* rotation = R::Optional(j, "rotation"))
      obstacle.rotation = R::FloatIn(*rotation, R::Child(place, "rotation"), Ranges::DEGREES);
    if (const Json* speed = R::Optional(j, "speed"))
      obstacle.speed = R::FloatIn(*speed, R::Child(place, "speed"), Ranges::TURN_SPEED);
    if (const Json* right = R::Optional(j, "right"))
      obstacle.right = R::Bool(*right, R::Child(place, "right"));
    layout_.obstacles.push_back(obstacle);
  }

  // Insertion and test are one step: `second` is false when the pair is already in the set. The
  // position is worked out here from the cell, so bricks from both sources are placed by the same
  // formula.
  void Put(LayoutBrick brick, int column, int row, const std::string& place) {
    if (!taken_.insert({column, row}).second)
      R::Fail(place, CellName(column, row) + " already holds a brick");
    brick.column = column;
    brick.row = row;
    brick.position =
        Vec3::FromXY(grid_.CellCentre(static_cast<float>(column), static_cast<float>(row)));
    layout_.bricks.push_back(std::move(brick));
  }

  FieldGeometry grid_;
  LevelLayout layout_;
  // Cells as (column, row), filled by the row picture and the brick list together.
  std::set<std::pair<int, int>> taken_;
};

// Accepts text of the form layouts/NAME.json. The prefix has 8 characters and the ending 5, so
// more than 13 means that NAME is not empty. Refusing ".." keeps the path from climbing out of the
// folder, and the character list leaves out backslashes, colons and spaces. Subfolders are
// allowed. Whether the file exists is not checked.
bool IsSafeLayoutPath(const std::string& path) {
  if (path.rfind("layouts/", 0) != 0 || path.size() <= 13) return false;
  if (path.substr(path.size() - 5) != ".json") return false;
  if (path.find("..") != std::string::npos) return false;
  for (char ch : path)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.' &&
        ch != '/')
      return false;
  return true;
}

}  // namespace

engine::Result<void> LevelLayoutFile::Load(const std::filesystem::path& file, float blockSize,
                                           LevelLayout& layout) {
  LevelLayout read;
  engine::Result<void> loaded =
      JsonReader::Load(file, [&](const Json& root) { read = LayoutReader(blockSize).Read(root); });
  if (!loaded.Ok()) return loaded;
  layout = std::move(read);
  return {};
}

// The map sorts by id, as a directory is listed in no particular order. An empty folder succeeds
// with an empty list; one that cannot be opened is an error.
engine::Result<void> LevelLayoutFile::ListLayouts(const std::filesystem::path& folder,
                                                  std::vector<std::filesystem::path>& files) {
  std::error_code ec;
  std::map<int, std::filesystem::path> byId;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return engine::Error{folder.string(), "", "cannot list the layouts: " + ec.message()};
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    // level_NNN.json exactly; variants and other files have longer names.
    if (name.size() < 14 || name.rfind("level_", 0) != 0 || name.substr(name.size() - 5) != ".json")
      continue;
    // 11 is the length of "level_" and ".json" together. "level_001.json" has 14 characters and
    // leaves "001", so id 1; "level_001_v1.json" leaves "001_v1", which is too long and not all
    // digits. The limit of four digits also keeps std::stoi in range.
    const std::string digits = name.substr(6, name.size() - 11);
    bool allDigits = digits.size() >= 3 && digits.size() <= 4;
    for (char ch : digits)
      allDigits = allDigits && std::isdigit(static_cast<unsigned char>(ch));
    if (allDigits) byId[std::stoi(digits)] = entry.path();
  }
  std::vector<std::filesystem::path> ordered;
  int expected = 1;
  for (const auto& [id, path] : byId) {
    // With the ids 1, 2 and 4, the loop reaches 4 while expecting 3 and reports layout 3 as
    // missing before level_004.json. An id of 0 fails too, as counting starts at 1.
    if (id != expected)
      return engine::Error{folder.string(), "",
                           "layout ids must run from 1 without a gap: layout " +
                               std::to_string(expected) + " is missing before " +
                               path.filename().string()};
    ordered.push_back(path);
    ++expected;
  }
  files = std::move(ordered);
  return {};
}

// Rows keep the order of the file. Only the pair of level and variant must be unique, so several
// rows may name the same layout. The first bad row ends the read, and `rows` keeps its old
// content.
engine::Result<void> LevelLayoutFile::LoadVariantTable(const std::filesystem::path& file,
                                                       std::vector<LevelVariantRow>& rows) {
  std::vector<LevelVariantRow> read;
  engine::Result<void> loaded = JsonReader::Load(file, [&](const Json& root) {
    R::Object(root, "");
    R::OnlyKnown(root, {"variants"}, "");
    const Json& list = R::Array(R::Member(root, "variants", ""), "/variants");
    std::set<std::pair<int, int>> seen;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string place = R::Child("/variants", i);
      const Json& j = R::Object(list[i], place);
      R::OnlyKnown(j, {"level", "variant", "layout"}, place);
      LevelVariantRow row;
      row.level =
          R::IntIn(R::Member(j, "level", place), R::Child(place, "level"), Ranges::LEVEL_ID);
      row.variant =
          R::IntIn(R::Member(j, "variant", place), R::Child(place, "variant"), Ranges::VARIANT);
      row.layout = R::String(R::Member(j, "layout", place), R::Child(place, "layout"));
      if (!IsSafeLayoutPath(row.layout))
        R::Fail(R::Child(place, "layout"),
                "expected a file name inside layouts/ such as \"layouts/level_001_v1.json\"");
      if (!seen.insert({row.level, row.variant}).second)
        R::Fail(place, "an earlier row has the same level and variant");
      read.push_back(std::move(row));
    }
  });
  if (!loaded.Ok()) return loaded;
  rows = std::move(read);
  return {};
}

}  // namespace salvo
