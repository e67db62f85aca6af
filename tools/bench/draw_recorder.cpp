// The draw recorder: the four immediate-mode calls the engine draws with, passed on to the GL
// library, and the quads they make while a recording runs.

#include "tools/bench/draw_recorder.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#ifndef GL_TEXTURE_RECTANGLE
// For GL headers that lack the names of the rectangle texture extension.
#define GL_TEXTURE_RECTANGLE 0x84F5
#define GL_TEXTURE_BINDING_RECTANGLE 0x84F6
#endif

namespace {

using host::bench::PeerBlend;
using host::bench::PeerDraw;

// RTLD_NEXT finds the next definition after this one in load order, which is the GL library's.
// Calling the GL function by name would come back to the wrapper below. Each wrapper keeps the
// pointer in a static, so the lookup happens once.
template <typename F> F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using BeginFn = void (*)(GLenum);
using EndFn = void (*)();
using TexCoordFn = void (*)(GLfloat, GLfloat);
using VertexFn = void (*)(GLint, GLint, GLint);

struct Corner {
    float x, y; // window pixels from the top left
    float s, t; // texels
};

// The picture number is the order of first use in the recording, and also the index into the
// result's pictures.
struct TextureInfo {
    int picture;
    float width, height;
};

// One glBegin to glEnd pair: the GL state read at its start and the corners gathered since. s and
// t hold the latest texture coordinates, which each following vertex takes.
struct Primitive {
    GLenum mode = 0;
    std::array<double, 16> transform{}; // projection times model-view, column by column
    std::array<GLint, 4> viewport{};
    int picture = -1;
    float scaleS = 1.0f, scaleT = 1.0f; // texture coordinates to texels
    PeerBlend blend = PeerBlend::None;
    // Set for blend factors that PeerBlend cannot express; such a quad is recorded as Alpha and
    // counted.
    bool otherBlend = false;
    std::array<uint8_t, 4> colour{};
    std::vector<Corner> corners;
    float s = 0.0f, t = 0.0f;
};

// The map finds a texture by target and name, and textureOrder lists the same keys by picture
// number; the two must grow together. Quads gather in frame until EndRecordedFrame moves them into
// the result.
struct State {
    bool recording = false;
    Primitive primitive;
    std::map<std::pair<GLenum, GLuint>, TextureInfo> textures;
    std::vector<std::pair<GLenum, GLuint>> textureOrder;
    bench::Recording result;
    std::vector<PeerDraw> frame;
};

State& S() {
    static State state;
    return state;
}

// Matrices are stored column by column, as GL returns them: row r of column c is at c * 4 + r. The
// product applies b first, then a.
std::array<double, 16> Multiply(const std::array<GLdouble, 16>& a,
                                const std::array<GLdouble, 16>& b) {
    std::array<double, 16> m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}

// The texture the fixed pipeline samples: a rectangle texture before a 2D one.
void ReadTexture(State& state, Primitive& p) {
    GLenum target = 0, binding = 0;
    if (glIsEnabled(GL_TEXTURE_RECTANGLE))
        target = GL_TEXTURE_RECTANGLE, binding = GL_TEXTURE_BINDING_RECTANGLE;
    else if (glIsEnabled(GL_TEXTURE_2D))
        target = GL_TEXTURE_2D, binding = GL_TEXTURE_BINDING_2D;
    // Without a texture the picture stays -1, which ToDraw takes as a plain coloured quad.
    if (target == 0)
        return;
    GLint name = 0;
    glGetIntegerv(binding, &name);
    const auto key = std::make_pair(target, static_cast<GLuint>(name));
    auto found = state.textures.find(key);
    if (found == state.textures.end()) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &h);
        // The number must be taken before the key is appended: the first texture gets 0, the
        // second 1.
        const TextureInfo info{static_cast<int>(state.textureOrder.size()), float(w), float(h)};
        found = state.textures.emplace(key, info).first;
        state.textureOrder.push_back(key);
    }
    p.picture = found->second.picture;
    // 2D coordinates run from 0 to 1 across the texture, so 0.5 in a width of 256 becomes texel
    // 128. Rectangle coordinates are texels already and keep the scale 1.
    if (target == GL_TEXTURE_2D) {
        p.scaleS = found->second.width;
        p.scaleT = found->second.height;
    }
}

void ReadBlend(Primitive& p) {
    p.blend = PeerBlend::None;
    p.otherBlend = false;
    if (!glIsEnabled(GL_BLEND))
        return;
    GLint source = 0, dest = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &dest);
    p.blend = PeerBlend::Alpha;
    if (source == GL_SRC_ALPHA && dest == GL_DST_ALPHA)
        p.blend = PeerBlend::AddByDstAlpha;
    else if (source != GL_SRC_ALPHA || dest != GL_ONE_MINUS_SRC_ALPHA)
        p.otherBlend = true;
}

// Must run before the real glBegin, because GL refuses these queries until the matching glEnd. The
// colour is read once for the whole primitive.
void ReadState(State& state, GLenum mode) {
    Primitive& p = state.primitive;
    p = Primitive{};
    p.mode = mode;
    std::array<GLdouble, 16> projection{}, modelView{};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.data());
    p.transform = Multiply(projection, modelView);
    glGetIntegerv(GL_VIEWPORT, p.viewport.data());
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (int i = 0; i < 4; ++i)
        p.colour[i] = static_cast<uint8_t>(std::lround(colour[i] * 255.0f));
    ReadTexture(state, p);
    ReadBlend(p);
}

// Follows GL's own path: transform, divide by w, then fit to the viewport. With a 640-wide
// viewport at 0, a divided x of 0 lands on 320. z is taken as 0. GL counts y from the bottom, so
// it is subtracted from the viewport's top edge, which must be the window's top.
Corner ToWindow(const Primitive& p, GLint x, GLint y) {
    const std::array<double, 16>& m = p.transform;
    const double cx = m[0] * x + m[4] * y + m[12];
    const double cy = m[1] * x + m[5] * y + m[13];
    const double cw = m[3] * x + m[7] * y + m[15];
    const double wx = p.viewport[0] + (cx / cw + 1.0) * 0.5 * p.viewport[2];
    const double wy = p.viewport[1] + (cy / cw + 1.0) * 0.5 * p.viewport[3];
    const double height = p.viewport[1] + p.viewport[3];
    return {float(wx), float(height - wy), p.s * p.scaleS, p.t * p.scaleT};
}

struct Vec {
    float x, y;
};

Vec Edge(const Corner& from, const Corner& to) {
    return {to.x - from.x, to.y - from.y};
}

float Length(Vec v) {
    return std::hypot(v.x, v.y);
}

// A quad as SDL_RenderCopyEx takes it: the piece's x axis runs the way its s coordinate
// grows, turned by the angle; the piece is flipped when its t coordinate grows upwards.
PeerDraw ToDraw(const Primitive& p) {
    const std::vector<Corner>& c = p.corners;
    // Both edges leave corner 0; corner 2 counts only for the centre and the smallest coordinates.
    Vec a = Edge(c[0], c[1]), b = Edge(c[0], c[3]);
    float ds = 0, dt = 0;
    if (p.picture >= 0) {
        // Decides which edge the picture's s runs along, since a quad may start at any corner.
        // After the swap, a is the s edge and b the t edge.
        const bool aAlongS = std::fabs(c[1].s - c[0].s) > std::fabs(c[3].s - c[0].s);
        if (!aAlongS)
            std::swap(a, b);
        const Corner& sEnd = aAlongS ? c[1] : c[3];
        const Corner& tEnd = aAlongS ? c[3] : c[1];
        ds = sEnd.s - c[0].s;
        dt = tEnd.t - c[0].t;
    } else if (std::fabs(a.x) < std::fabs(a.y)) {
        // A plain quad has no s to follow, so its more horizontal edge becomes the x axis.
        std::swap(a, b);
    }
    // An edge that runs against its coordinate is turned round, so x points to growing s and t to
    // growing t. A plain quad's x points right.
    Vec x = (ds < 0 || (p.picture < 0 && a.x < 0)) ? Vec{-a.x, -a.y} : a;
    Vec t = dt < 0 ? Vec{-b.x, -b.y} : b;
    const float width = Length(x), height = Length(t);
    // Window y grows downwards, so positive angles turn clockwise: an x axis pointing straight
    // down gives 90.
    float angle = std::atan2(x.y, x.x) * 180.0f / std::numbers::pi_v<float>;
    if (std::fabs(angle) < 1e-3f)
        angle = 0.0f;
    // The piece's y axis, the x axis turned a quarter clockwise on the window.
    const Vec y{-x.y / width, x.x / width};
    // A negative dot product means that t grows against the piece's downward axis.
    const bool flipped = p.picture >= 0 && t.x * y.x + t.y * y.y < 0;
    float cx = 0, cy = 0, s0 = c[0].s, t0 = c[0].t;
    for (const Corner& corner : c) {
        cx += corner.x / 4, cy += corner.y / 4;
        s0 = std::min(s0, corner.s), t0 = std::min(t0, corner.t);
    }
    PeerDraw d{};
    d.picture = p.picture;
    d.srcX = s0, d.srcY = t0, d.srcW = std::fabs(ds), d.srcH = std::fabs(dt);
    // The rectangle is given unturned, around the centre that the rotation keeps in place: centre
    // (100, 50) with size 40 x 20 starts at (80, 40).
    d.dstX = cx - width / 2, d.dstY = cy - height / 2, d.dstW = width, d.dstH = height;
    d.angle = angle;
    d.flipV = flipped;
    d.blend = p.blend;
    d.red = p.colour[0], d.green = p.colour[1], d.blue = p.colour[2], d.alpha = p.colour[3];
    return d;
}

// Goes through textureOrder so that pictures line up with the numbers in the draws. Texels are
// read once, at the end, so the textures must still exist then with the size first seen.
void ReadTexels(State& state) {
    const GLenum bindings[2][2] = {{GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D},
                                   {GL_TEXTURE_RECTANGLE, GL_TEXTURE_BINDING_RECTANGLE}};
    // The bindings are saved and put back below, since the engine remembers which texture it has
    // bound.
    GLint bound[2];
    for (int i = 0; i < 2; ++i)
        glGetIntegerv(bindings[i][1], &bound[i]);
    for (const auto& key : state.textureOrder) {
        const TextureInfo& info = state.textures[key];
        std::vector<uint8_t> texels(size_t(info.width) * size_t(info.height) * 4);
        glBindTexture(key.first, key.second);
        glGetTexImage(key.first, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        GLint filter = GL_NEAREST;
        glGetTexParameteriv(key.first, GL_TEXTURE_MAG_FILTER, &filter);
        state.result.texels.push_back(std::move(texels));
        // The picture points into the texels just stored. Moving a vector keeps its heap block, so
        // the pointer holds when the result is moved out.
        state.result.pictures.push_back({state.result.texels.back().data(), int(info.width),
                                         int(info.height), filter == GL_LINEAR});
    }
    for (int i = 0; i < 2; ++i)
        glBindTexture(bindings[i][0], static_cast<GLuint>(bound[i]));
}

} // namespace

extern "C" {

void glBegin(GLenum mode) {
    static const BeginFn real = Real<BeginFn>("glBegin");
    State& state = S();
    if (state.recording)
        ReadState(state, mode);
    real(mode);
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    static const TexCoordFn real = Real<TexCoordFn>("glTexCoord2f");
    State& state = S();
    if (state.recording)
        state.primitive.s = s, state.primitive.t = t;
    real(s, t);
}

void glVertex3i(GLint x, GLint y, GLint z) {
    static const VertexFn real = Real<VertexFn>("glVertex3i");
    State& state = S();
    // The corner takes the texture coordinates set last, so glTexCoord2f must come before its
    // vertex.
    if (state.recording)
        state.primitive.corners.push_back(ToWindow(state.primitive, x, y));
    real(x, y, z);
}

void glEnd() {
    static const EndFn real = Real<EndFn>("glEnd");
    // The primitive is closed in GL first; the bookkeeping after it needs no GL call.
    real();
    State& state = S();
    if (!state.recording)
        return;
    const Primitive& p = state.primitive;
    // Only a single quad per pair is recorded. Two quads in one pair make eight corners and count
    // as one other primitive.
    if (p.mode != GL_QUADS || p.corners.size() != 4) {
        ++state.result.otherPrimitives;
        return;
    }
    if (p.otherBlend)
        ++state.result.otherBlends;
    state.frame.push_back(ToDraw(p));
}

} // extern "C"

namespace bench {

// Starts from an empty state, so draws and textures of an earlier recording are dropped.
void StartRecording() {
    State& state = S();
    state = State{};
    state.recording = true;
}

void EndRecordedFrame() {
    State& state = S();
    state.result.frames.push_back(std::move(state.frame));
    // A moved-from vector has no promised content; clearing makes the next frame start empty.
    state.frame.clear();
}

// Needs the GL context current, as the texels are read here. Quads drawn after the last
// EndRecordedFrame are discarded with the state.
Recording StopRecording() {
    State& state = S();
    state.recording = false;
    ReadTexels(state);
    Recording out = std::move(state.result);
    state = State{};
    return out;
}

} // namespace bench
