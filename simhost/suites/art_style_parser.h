// What the simulated host tells tests of its style parsers.
#pragma once

namespace simhost {

class Host;

struct StyleParserCounts {
  int made = 0;  // parsers created since the host started
  int live = 0;  // parsers not yet disposed
};
StyleParserCounts CountStyleParsers(Host& host);

}  // namespace simhost
