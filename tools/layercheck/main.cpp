// layercheck MANIFEST: prints every include that crosses into an undeclared library and every declared
// library left unused; exits 1 when there is one, 2 when the manifest cannot be read.
#include "LayerCheck.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: layercheck MANIFEST\n";
        return 2;
    }
    std::vector<layercheck::Layer> layers;
    std::string error;
    if (!layercheck::ReadManifest(argv[1], layers, error)) {
        std::cerr << "layercheck: " << error << "\n";
        return 2;
    }
    std::vector<std::string> faults = layercheck::Check(layers);
    for (const std::string& fault : faults)
        std::cout << fault << "\n";
    if (!faults.empty()) return 1;
    std::cout << "layercheck: " << layers.size() << " libraries, every include declared\n";
    return 0;
}
