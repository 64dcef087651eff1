#include "tools/packer/LightProbesDescription.h"
#include "Runtime/Camera/ForwardLights.h"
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
                  std::vector<std::array<double, 6>>& out, std::string& error)
    {
        bool valid = description.contains(key) && description[key].is_array();
        for (size_t i = 0; valid && i < description[key].size(); ++i)
        {
            const nlohmann::json& row = description[key][i];
            valid = row.is_array() && row.size() == width;
            std::array<double, 6> values = {};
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

    // The sun's light at each probe that sees it, added to the probe's coefficients:
    //     { "direction": [x, y, z] towards the sun, "color": [r, g, b] with its intensity,
    //       "occluders": [[x0, y0, z0, x1, y1, z1], …] boxes that shade the probes behind them }
    bool AddSunlight(const nlohmann::json& sun, const std::vector<Vector3f>& points,
                     std::vector<ProbeCoefficients>& coefficients, std::string& error)
    {
        std::string unknown;
        if (!sun.is_object() || FindUnknownKey(sun, { "direction", "color", "occluders" }, unknown))
        {
            error = sun.is_object() ? "unknown sun key '" + unknown + "'" : "\"sun\" must be an object";
            return false;
        }
        // One row each, read as the arrays of rows are.
        std::vector<std::array<double, 6>> direction, color, boxes;
        const nlohmann::json rows = { { "direction", { sun.value("direction", nlohmann::json()) } },
                                      { "color", { sun.value("color", nlohmann::json()) } },
                                      { "occluders", sun.value("occluders", nlohmann::json::array()) } };
        if (!ReadRows(rows, "direction", 3, -kLargest, kLargest, direction, error) ||
            !ReadRows(rows, "color", 3, 0, kLargest, color, error) ||
            !ReadRows(rows, "occluders", 6, -kLargest, kLargest, boxes, error))
            return false;
        const Vector3f toSun { float(direction[0][0]), float(direction[0][1]), float(direction[0][2]) };
        if (!(Magnitude(toSun) > 1e-6F))
        {
            error = "the sun's \"direction\" has no length";
            return false;
        }
        const Vector3f d = toSun / Magnitude(toSun);
        const float light[3] = { float(color[0][0]), float(color[0][1]), float(color[0][2]) };
        for (size_t i = 0; i < points.size(); ++i)
        {
            // A ray from the probe towards the sun through each box's slabs; a probe inside one is shaded.
            bool shaded = false;
            for (const std::array<double, 6>& box : boxes)
            {
                float enter = 0, leave = 3.0e38F;
                for (int axis = 0; axis < 3 && enter <= leave; ++axis)
                {
                    const float low = float(std::min(box[size_t(axis)], box[size_t(axis) + 3]));
                    const float high = float(std::max(box[size_t(axis)], box[size_t(axis) + 3]));
                    const float p = points[i][axis], v = d[axis];
                    if (std::fabs(v) < 1e-12F)
                    {
                        if (p < low || p > high)
                            enter = 1, leave = 0;
                        continue;
                    }
                    const float a = (low - p) / v, b = (high - p) / v;
                    enter = std::max(enter, std::min(a, b));
                    leave = std::min(leave, std::max(a, b));
                }
                shaded = shaded || enter <= leave;
            }
            if (!shaded)
                AddDirectionalLightToSH(d, light, coefficients[i].sh);
        }
        return true;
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

    typedef std::map<std::array<int, 3>, std::vector<std::pair<int, int>>> FaceMap;

    struct Vector3d
    {
        double x, y, z;
        Vector3d(const Vector3f& v) : x(v.x), y(v.y), z(v.z) {}
        Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
        Vector3d operator-(const Vector3d& o) const { return { x - o.x, y - o.y, z - o.z }; }
        Vector3d operator+(const Vector3d& o) const { return { x + o.x, y + o.y, z + o.z }; }
    };
    double Dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    Vector3d Cross(const Vector3d& a, const Vector3d& b)
    {
        return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
    }

    // An affine function of the point: gradient and constant, as a cell matrix's row holds it.
    void SetRow(Matrix3x4f& matrix, int row, const Vector3d& gradient, double constant, double scale)
    {
        matrix.e[row][0] = float(gradient.x / scale);
        matrix.e[row][1] = float(gradient.y / scale);
        matrix.e[row][2] = float(gradient.z / scale);
        matrix.e[row][3] = float(constant / scale);
    }

    // Each hull triangle (a face of one cell alone) becomes an open outer cell, swept to infinity
    // along its corners' hull rays: the mean of the outward normals of the hull triangles meeting
    // at each corner. Its rows are the coefficients of the sweep's polynomial in t, whose root is
    // where the swept triangle passes through a point: dot(p - A0(t), (A2(t) - A0(t)) x (A1(t) -
    // A0(t))) with Ai(t) = Pi + t Ri, a cubic made monic, or a quadratic when the rays leave the t³
    // term out (parallel rays).
    void AddOuterCells(const std::vector<Vector3f>& points, const FaceMap& faces, std::vector<Tetrahedron>& cells,
                       std::vector<Vector3f>& rays)
    {
        struct Hull
        {
            std::array<int, 3> corners;
            int cell, opposite;
        };
        std::vector<Hull> hull;
        for (const auto& [face, sides] : faces)
        {
            if (sides.size() != 1)
                continue;
            const Tetrahedron& cell = cells[size_t(sides[0].first)];
            Hull h { {}, sides[0].first, sides[0].second };
            for (int k = 0, n = 0; k < 4; ++k)
                if (k != h.opposite)
                    h.corners[size_t(n++)] = cell.indices[k];
            // Ordered so that (P2 - P0) x (P1 - P0) points away from the cell.
            const Vector3f& p0 = points[size_t(h.corners[0])];
            const Vector3f normal = Cross(points[size_t(h.corners[2])] - p0, points[size_t(h.corners[1])] - p0);
            if (::Dot(points[size_t(cell.indices[h.opposite])] - p0, normal) > 0)
                std::swap(h.corners[1], h.corners[2]);
            hull.push_back(h);
        }
        for (const Hull& h : hull)
        {
            const Vector3f& p0 = points[size_t(h.corners[0])];
            const Vector3f normal =
                Normalize(Cross(points[size_t(h.corners[2])] - p0, points[size_t(h.corners[1])] - p0));
            for (const int corner : h.corners)
                rays[size_t(corner)] += normal;
        }
        for (Vector3f& ray : rays)
            if (Magnitude(ray) > 0)
                ray = Normalize(ray);

        const int first = int(cells.size());
        std::map<std::pair<int, int>, std::vector<int>> edges;
        for (const Hull& h : hull)
        {
            const Vector3d p0 = points[size_t(h.corners[0])], p1 = points[size_t(h.corners[1])],
                           p2 = points[size_t(h.corners[2])];
            const Vector3d r0 = rays[size_t(h.corners[0])], r1 = rays[size_t(h.corners[1])],
                           r2 = rays[size_t(h.corners[2])];
            const Vector3d e1 = p2 - p0, f1 = r2 - r0, e2 = p1 - p0, f2 = r1 - r0;
            const Vector3d n0 = Cross(e1, e2), n1 = Cross(e1, f2) + Cross(f1, e2), n2 = Cross(f1, f2);
            // dot(p - P0 - t R0, N0 + t N1 + t² N2) by powers of t, from t³ down.
            const double cubic = -Dot(r0, n2);
            const Vector3d gradients[3] = { n2, n1, n0 };
            const double constants[3] = { -Dot(p0, n2) - Dot(r0, n1), -Dot(p0, n1) - Dot(r0, n0), -Dot(p0, n0) };
            // Measured against the triangle's own size, so small and large sets decide alike.
            const bool isCubic = std::fabs(cubic) > 1e-7 * std::max(std::sqrt(Dot(n0, n0)), 1e-12);
            Tetrahedron outer;
            for (int i = 0; i < 3; ++i)
            {
                outer.indices[i] = h.corners[size_t(i)];
                SetRow(outer.matrix, i, gradients[i], constants[i], isCubic ? cubic : 1.0);
            }
            outer.indices[3] = isCubic ? -1 : -2;
            outer.neighbors[3] = h.cell;
            cells[size_t(h.cell)].neighbors[h.opposite] = int(cells.size());
            for (int j = 0; j < 3; ++j)
            {
                const int a = h.corners[size_t((j + 1) % 3)], b = h.corners[size_t((j + 2) % 3)];
                edges[{ std::min(a, b), std::max(a, b) }].push_back(int(cells.size()));
            }
            cells.push_back(outer);
        }
        // Outer cells meet across hull edges: the neighbour opposite corner j shares the other two.
        for (int o = first; o < int(cells.size()); ++o)
            for (int j = 0; j < 3; ++j)
            {
                const int a = cells[size_t(o)].indices[(j + 1) % 3], b = cells[size_t(o)].indices[(j + 2) % 3];
                for (const int other : edges[{ std::min(a, b), std::max(a, b) }])
                    if (other != o)
                        cells[size_t(o)].neighbors[j] = other;
            }
    }
}

bool PackLightProbesDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error)
{
    std::string unknown;
    if (!description.is_object() ||
        FindUnknownKey(description, { "name", "positions", "ambient", "tetrahedra", "sun" }, unknown))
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
    std::vector<std::array<double, 6>> positions, ambient, cells;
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
    if (description.contains("sun") && !AddSunlight(description["sun"], points, coefficients, error))
        return false;

    std::vector<Tetrahedron> tetrahedra(cells.size());
    // Each face, by its sorted corners, with the cells and corners across from it.
    FaceMap faces;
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

    std::vector<Vector3f> hullRays(points.size(), Vector3f(0, 0, 0));
    AddOuterCells(points, faces, tetrahedra, hullRays);

    std::unique_ptr<LightProbes, ProbesDeleter> probes(static_cast<LightProbes*>(Object::Produce(kLightProbesClassID)));
    probes->Reset();
    probes->SetName(description.value("name", std::string()));
    if (!probes->SetData(points, coefficients, tetrahedra, hullRays))
    {
        error = "the probes do not form a usable set";
        return false;
    }
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*probes, bytes, kTransferFromFile);
    out.assign(bytes.begin(), bytes.end());
    return true;
}
