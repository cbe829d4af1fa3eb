// Key tables and the default layout come from the keyboard: decoding any bytes must stay in
// bounds, and what it decodes must encode again without trouble.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "assign/key_table_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvik::assign;
  KeyTableBytes table{};
  DefaultLayoutBytes layout = kCompiledDefaultLayout;
  std::copy_n(data, std::min(size, table.size()), table.begin());
  // A second table's worth of input replaces the default layout too.
  if (size > table.size()) {
    std::copy_n(data + table.size(), std::min(size - table.size(), layout.size()), layout.begin());
  }
  SettingsImage image;
  const int block = size > 0 ? data[0] % kBlockCount : 0;
  DecodeKeyTable(table, layout, block, image);
  const KeyTableBytes again = EncodeKeyTable(block, image, layout, {});
  (void)again;
  return 0;
}
