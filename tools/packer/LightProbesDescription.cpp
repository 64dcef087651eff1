#include "tools/packer/LightProbesDescription.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/packer/JsonChecks.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace
{
    // The constant spherical-harmonics basis function: a coefficient of c / kY00 lights as c.
    const float kY00 = 0.2820948F;
    const double kLargest = 3.0e38;

    struct ProbesDeleter
    {
        void operator()(LightProbes* probes) const { Object::DestroyAndUnregister(probes); }
    };

    // The entries of the array under key, each exactly width numbers in [low, high].
    bool ReadRows(const nlohmann::json& description, const char* key, size_t width, double low, double high,
                  std::vector<std::array<double, 4>>& out, std::string& error)
    {
        bool valid = description.contains(key) && description[key].is_array();
        for (size_t i = 0; valid && i < description[key].size(); ++i)
        {
            const nlohmann::json& row = description[key][i];
            valid = row.is_array() && row.size() == width;
            std::array<double, 4> values = {};
            for (size_t k = 0; valid && k < width; ++k)
            {
                valid = row[k].is_number() && row[k].get<double>() >= low && row[k].get<double>() <= high;
                values[k] = valid ? row[k].get<double>() : 0;
            }
            out.push_back(values);
        }
        if (!valid)
            error = std::string("\"") + key + "\" must be an array of arrays of " + std::to_string(width) +
                    " numbers from " + nlohmann::json(low).dump() + " to " + nlohmann::json(high).dump();
        return valid;
    }

    // The rows of the inverse of the matrix whose columns are a, b and c; false when they are flat.
    bool InvertColumns(const Vector3f& a, const Vector3f& b, const Vector3f& c, Matrix3x4f& out)
    {
        const Vector3f bc = Cross(b, c), ca = Cross(c, a), ab = Cross(a, b);
        const float det = Dot(a, bc);
        const float scale = std::max({ Magnitude(a), Magnitude(b), Magnitude(c) });
        if (!(std::fabs(det) > 1e-6F * scale * scale * scale))
            return false;
        const Vector3f rows[3] = { bc / det, ca / det, ab / det };
        for (int r = 0; r < 3; ++r)
        {
            out.e[r][0] = rows[r].x;
            out.e[r][1] = rows[r].y;
            out.e[r][2] = rows[r].z;
            out.e[r][3] = 0;
        }
        return true;
    }
}

bool PackLightProbesDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error)
{
    std::string unknown;
    if (!description.is_object() ||
        FindUnknownKey(description, { "name", "positions", "ambient", "tetrahedra" }, unknown))
    {
        error =
            description.is_object() ? "unknown light probe key '" + unknown + "'" : "\"lightprobes\" must be an object";
        return false;
    }
    if (description.contains("name") && !description["name"].is_string())
    {
        error = "\"name\" must be a text";
        return false;
    }
    std::vector<std::array<double, 4>> positions, ambient, cells;
    if (!ReadRows(description, "positions", 3, -kLargest, kLargest, positions, error) ||
        !ReadRows(description, "ambient", 3, 0, kLargest, ambient, error) ||
        !ReadRows(description, "tetrahedra", 4, 0, double(INT32_MAX), cells, error))
        return false;
    if (ambient.size() != positions.size())
    {
        error = "\"ambient\" has " + std::to_string(ambient.size()) + " colours for " +
                std::to_string(positions.size()) + " probes";
        return false;
    }
    std::vector<Vector3f> points;
    std::vector<ProbeCoefficients> coefficients(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
    {
        points.push_back(Vector3f(float(positions[i][0]), float(positions[i][1]), float(positions[i][2])));
        for (int c = 0; c < 3; ++c)
            coefficients[i].sh[c] = float(ambient[i][size_t(c)]) / kY00;
    }

    std::vector<Tetrahedron> tetrahedra(cells.size());
    // Each face, by its sorted corners, with the cells and corners across from it.
    std::map<std::array<int, 3>, std::vector<std::pair<int, int>>> faces;
    for (size_t t = 0; t < cells.size(); ++t)
    {
        const std::string where = "tetrahedron " + std::to_string(t);
        Tetrahedron& cell = tetrahedra[t];
        for (int i = 0; i < 4; ++i)
        {
            const double corner = cells[t][size_t(i)];
            if (corner != std::floor(corner) || corner >= double(points.size()))
            {
                error = where + " names a probe that does not exist";
                return false;
            }
            cell.indices[i] = int(corner);
        }
        const Vector3f& origin = points[size_t(cell.indices[3])];
        if (!InvertColumns(points[size_t(cell.indices[0])] - origin, points[size_t(cell.indices[1])] - origin,
                           points[size_t(cell.indices[2])] - origin, cell.matrix))
        {
            error = where + " is flat";
            return false;
        }
        for (int i = 0; i < 4; ++i)
        {
            std::array<int, 3> face;
            for (int k = 0, n = 0; k < 4; ++k)
                if (k != i)
                    face[size_t(n++)] = cell.indices[k];
            std::sort(face.begin(), face.end());
            faces[face].push_back({ int(t), i });
        }
    }
    for (const auto& [face, sides] : faces)
    {
        if (sides.size() > 2)
        {
            error = "tetrahedron " + std::to_string(sides[2].first) + " shares a face with two others";
            return false;
        }
        if (sides.size() == 2)
        {
            tetrahedra[size_t(sides[0].first)].neighbors[sides[0].second] = sides[1].first;
            tetrahedra[size_t(sides[1].first)].neighbors[sides[1].second] = sides[0].first;
        }
    }

    std::unique_ptr<LightProbes, ProbesDeleter> probes(static_cast<LightProbes*>(Object::Produce(kLightProbesClassID)));
    probes->Reset();
    probes->SetName(description.value("name", std::string()));
    if (!probes->SetData(points, coefficients, tetrahedra, std::vector<Vector3f>(points.size(), Vector3f(0, 0, 0))))
    {
        error = "the probes do not form a usable set";
        return false;
    }
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*probes, bytes, kTransferFromFile);
    out.assign(bytes.begin(), bytes.end());
    return true;
}
