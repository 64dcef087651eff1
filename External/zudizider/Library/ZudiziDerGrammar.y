%code requires {
#include "External/zudizider/Library/ParseContext.h"
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<std::unique_ptr<ZudiziDer::ParserBasePass>> ZudiziDerPassList;
}

%code {
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "External/zudizider/Library/ZudiziDerScanner.h"
#include "Runtime/Utilities/Word.h"
#include <cstdlib>

using namespace ZudiziDer;

namespace
{
    int zdzlex(ZDZSTYPE* value, ParseContext* context)
    {
        return ZudiziDerLex(value, context->scanner);
    }

    void zdzerror(ParseContext* context, const char* message)
    {
        ZudiziDerReportParseError(context->scanner, message);
    }

    int Line(ParseContext* context)
    {
        return ZudiziDerCurrentLine(context->scanner);
    }

    // Takes a token text: returns it as a string and frees it.
    std::string Take(char* text)
    {
        std::string result(text);
        std::free(text);
        return result;
    }

    int TakePropertyIndex(char* name)
    {
        int index = GetPropertyNameIndex(name);
        std::free(name);
        return index;
    }

    ParserProperty* MakeProperty(char* name, char* description, int type)
    {
        ParserProperty* property = new ParserProperty;
        property->name = Take(name);
        property->description = Take(description);
        property->type = type;
        return property;
    }

    ParserProperty* MakeVectorProperty(char* name, char* description, int type, const float* values)
    {
        ParserProperty* property = MakeProperty(name, description, type);
        for (int i = 0; i < 4; ++i)
            property->values[i] = values[i];
        return property;
    }

    void AddTag(ParserTagMap* tags, char* key, char* value)
    {
        int keyID = GetShaderTagID(Take(key));
        int valueID = GetShaderTagID(Take(value));
        // A tag the full table refused is left out.
        if (keyID != -1 && valueID != -1)
            (*tags)[keyID] = valueID;
    }

    uint32_t CombinerWord(int a, int operation, int b, int scale)
    {
        return (static_cast<uint32_t>(scale) << 24) | (static_cast<uint32_t>(a) << 16) |
               (static_cast<uint32_t>(operation) << 8) | static_cast<uint32_t>(b);
    }

    ParserColor ColorOfValues(ParserValue r, ParserValue g, ParserValue b, ParserValue a)
    {
        return ParserColor{ { r, g, b, a }, -1 };
    }

    void ClearProgramSlots(ParseContext* context)
    {
        for (std::unique_ptr<ParserProgram>& slot : context->programs)
            slot.reset();
    }

    ParserPass* FinishPass(ParseContext* context, std::vector<ParserTextureStage>* stages)
    {
        ParserPass* pass = new ParserPass;
        pass->state = context->Top();
        pass->textureStages = std::move(*stages);
        delete stages;
        for (int i = 0; i < 3; ++i)
            pass->programs[i] = std::move(context->programs[i]);
        PopParserState(*context);
        return pass;
    }

    void FinishSubShader(ParseContext* context, ZudiziDerPassList* passes)
    {
        std::unique_ptr<ParserSubShader> subShader = std::make_unique<ParserSubShader>();
        subShader->passes = std::move(*passes);
        delete passes;
        subShader->tags = context->Top().tags;
        subShader->lod = context->Top().lod;
        PopParserState(*context);
        context->shader->subShaders.push_back(std::move(subShader));
    }

    void FinishProgram(ParseContext* context, char* typeText, ParserProgram* program)
    {
        std::string type = Take(typeText);
        int slot = type == "vp" ? 1 : type == "fp" ? 2 : 0;
        if (slot == 0)
        {
            AddShaderError(*context->errors, "Shader program had errors", Line(context), false);
            delete program;
            return;
        }
        if (context->programs[slot])
            AddShaderError(*context->errors, FormatString("Shader program of type '%s' already exists", type.c_str()),
                           Line(context), false);
        context->programs[slot].reset(program);
    }

    void AddProgramParam(std::vector<ParserProgramParam>& params, char* name, float index, int extra)
    {
        params.push_back(ParserProgramParam{ Take(name), TruncateToInt(index), extra });
    }
}
}

%define api.pure full
%define api.prefix {zdz}
%define api.token.prefix {TOK_}
%parse-param {ZudiziDer::ParseContext* context}
%lex-param {ZudiziDer::ParseContext* context}
%expect 0

%union {
    char* str;
    float num;
    int ival;
    uint32_t word;
    float vec[4];
    ZudiziDer::ParserValue value;
    ZudiziDer::ParserColor color;
    std::vector<ZudiziDer::ParserProperty>* properties;
    ZudiziDer::ParserProperty* property;
    ZudiziDer::ParserTexEnv* texEnv;
    ZudiziDer::ParserTagMap* tags;
    ZudiziDer::ParserChannels* channels;
    ZudiziDerPassList* passes;
    ZudiziDer::ParserBasePass* pass;
    ZudiziDer::ParserGrabPass* grab;
    std::vector<ZudiziDer::ParserTextureStage>* stages;
    ZudiziDer::ParserTextureStage* stage;
    ZudiziDer::ParserProgram* program;
    ZudiziDer::ParserSubProgram* subProgram;
    std::vector<std::string>* names;
}

%token <str> IDENT STRING PROPREF
%token <num> NUMBER
%token <ival> CMPFUNC CULLMODE BLENDFACTOR BLENDOPVALUE COLORMASKVALUE FOGMODE COLORMATERIALMODE
%token <ival> COMBINESOURCE TEXDIMENSION TEXGENMODE VERTEXCOMPONENT
%token Properties Range Bind BindChannels Tags LOD Shader SubShader Category Fallback Dependency On Off
%token SeparateSpecular Offset Name ZWrite ZTest AlphaTest Fog ColorMask AlphaToMask Cull Material Ambient
%token Diffuse Specular Emission Shininess Blend BlendOp ColorMaterial Color Lighting Pass GrabPass UsePass
%token Program SubProgram SetTexture Float Vector Matrix Keywords ConstBuffer BindCB ConstantColor Combine
%token One Quad Double Lerp Dot3 Dot3rgba LightmapMode TexGen Mode Density

%type <properties> properties_block property_list
%type <property> property
%type <texEnv> texture_options
%type <vec> vector_literal
%type <tags> tag_list
%type <channels> bind_list
%type <passes> pass_list
%type <pass> pass
%type <grab> grab_commands
%type <stages> texture_stages
%type <stage> texture_stage stage_commands
%type <ival> texture_stage_name source scale on_off
%type <word> combine_expression
%type <value> value
%type <color> color_value
%type <program> sub_program_list
%type <subProgram> sub_program_body
%type <names> keyword_names

%destructor { std::free($$); } <str>
%destructor { delete $$; } <properties> <property> <texEnv> <tags> <channels> <passes> <pass> <grab> <stages>
%destructor { delete $$; } <stage> <program> <subProgram> <names>

%%

shader:
    shader_name '{' shader_properties shader_body '}'
    ;

shader_name:
    Shader STRING   { context->shader->name = $2; context->shaderName = Take($2); }
    ;

shader_properties:
    properties_block   { context->shader->properties = std::move(*$1); delete $1; }
    ;

properties_block:
    %empty                               { $$ = new std::vector<ParserProperty>; }
    | Properties '{' property_list '}'   { $$ = $3; }
    ;

property_list:
    %empty                   { $$ = new std::vector<ParserProperty>; }
    | property_list property { $1->push_back(std::move(*$2)); delete $2; $$ = $1; }
    ;

property:
    IDENT '(' STRING ',' Color ')' '=' vector_literal    { $$ = MakeVectorProperty($1, $3, kParserPropColor, $8); }
    | IDENT '(' STRING ',' Vector ')' '=' vector_literal { $$ = MakeVectorProperty($1, $3, kParserPropVector, $8); }
    | IDENT '(' STRING ',' Float ')' '=' vector_literal  { $$ = MakeVectorProperty($1, $3, kParserPropVector, $8); }
    | IDENT '(' STRING ',' Float ')' '=' NUMBER
        {
            $$ = MakeProperty($1, $3, kParserPropFloat);
            $$->values[0] = $8;
        }
    | IDENT '(' STRING ',' Range '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            $$ = MakeProperty($1, $3, kParserPropRange);
            $$->values[0] = $13;
            $$->values[1] = $7;
            $$->values[2] = $9;
        }
    | IDENT '(' STRING ',' TEXDIMENSION ')' '=' STRING
        {
            $$ = MakeProperty($1, $3, kParserPropTexture);
            $$->texture.defaultTexture = Take($8);
            $$->texture.dimension = $5;
        }
    | IDENT '(' STRING ',' TEXDIMENSION ')' '=' STRING '{' texture_options '}'
        {
            $$ = MakeProperty($1, $3, kParserPropTexture);
            $$->texture = std::move(*$10);
            delete $10;
            $$->texture.defaultTexture = Take($8);
            $$->texture.dimension = $5;
        }
    ;

texture_options:
    %empty                                { $$ = new ParserTexEnv; }
    | texture_options TEXDIMENSION        { $$ = $1; }
    | texture_options TexGen TEXGENMODE   { $1->texGen = $3; $$ = $1; }
    | texture_options Matrix PROPREF      { $1->matrixName = Take($3); $$ = $1; }
    | texture_options LightmapMode        { $$ = $1; }
    ;

vector_literal:
    '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')'   { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = $8; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')'            { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = 1; }
    ;

shader_body:
    %empty
    | shader_body category
    | shader_body sub_shader
    | shader_body fallback
    ;

category:
    Category '{' push_state state_commands shader_body '}'   { PopParserState(*context); }
    ;

push_state:
    %empty   { PushParserState(*context); }
    ;

sub_shader:
    SubShader '{' push_state pass_list '}'   { FinishSubShader(context, $4); }
    ;

pass_list:
    state_commands pass               { $$ = new ZudiziDerPassList; $$->emplace_back($2); }
    | pass_list state_commands pass   { $1->emplace_back($3); $$ = $1; }
    ;

pass:
    Pass '{' pass_start state_commands texture_stages '}'   { $$ = FinishPass(context, $5); }
    | GrabPass '{' grab_commands '}'                        { $$ = $3; }
    | UsePass STRING
        {
            ParserUsePass* usePass = new ParserUsePass;
            usePass->name = Take($2);
            $$ = usePass;
        }
    ;

pass_start:
    %empty   { PushParserState(*context); ClearProgramSlots(context); }
    ;

grab_commands:
    %empty                                   { $$ = new ParserGrabPass; }
    | grab_commands Tags '{' tag_list '}'    { MergeParserTags($1->tags, *$4); delete $4; $$ = $1; }
    | grab_commands Name STRING              { $1->name = ToUpperASCII(Take($3)); $$ = $1; }
    | grab_commands STRING                   { $1->textureName = Take($2); $$ = $1; }
    ;

fallback:
    Fallback STRING                  { context->shader->fallbackName = Take($2); }
    | Fallback STRING ',' NUMBER     { context->shader->fallbackName = Take($2); }
    | Fallback Off                   { context->shader->fallbackOff = true; }
    | Dependency STRING '=' STRING
        {
            std::string dependency = Take($2);
            context->shader->dependencies.emplace_back(std::move(dependency), Take($4));
        }
    ;

state_commands:
    %empty
    | state_commands state_command
    ;

state_command:
    LOD NUMBER                        { context->Top().lod = TruncateToInt($2); }
    | Name STRING                     { context->Top().name = ToUpperASCII(Take($2)); }
    | Tags '{' tag_list '}'           { MergeParserTags(context->Top().tags, *$3); delete $3; }
    | BindChannels '{' bind_list '}'  { context->Top().channels.Merge(*$3); delete $3; }
    | Material '{' push_state material_commands '}'
        {
            ParserShaderState copy = context->Top();
            PopParserState(*context);
            ParserShaderState& state = context->Top();
            state.diffuse = copy.diffuse;
            state.ambient = copy.ambient;
            state.specular = copy.specular;
            state.emission = copy.emission;
            state.shininess = copy.shininess;
        }
    | Fog '{' push_state fog_commands '}'
        {
            ParserShaderState copy = context->Top();
            PopParserState(*context);
            ParserShaderState& state = context->Top();
            state.fogStart = copy.fogStart;
            state.fogEnd = copy.fogEnd;
            state.fogDensity = copy.fogDensity;
            state.fogColor = copy.fogColor;
            state.fogMode = copy.fogMode;
        }
    | Color color_value               { context->Top().color = $2; }
    | Lighting on_off                 { context->Top().lighting = $2; }
    | AlphaToMask on_off              { context->Top().alphaToMask = $2; }
    | SeparateSpecular on_off         { context->Top().separateSpecular = $2; }
    | ZWrite on_off                   { context->Top().zWrite = $2; }
    | ZTest CMPFUNC                   { context->Top().zTest = $2; }
    | ZTest Off                       { context->Top().zTest = 0; }
    | AlphaTest CMPFUNC value         { context->Top().alphaTest = $2; context->Top().alphaRef = $3; }
    | AlphaTest Off                   { context->Top().alphaTest = 0; }
    | Cull CULLMODE                   { context->Top().cull = $2; }
    | Cull Off                        { context->Top().cull = 0; }
    | ColorMask COLORMASKVALUE        { context->Top().colorMask = $2; }
    | ColorMaterial COLORMATERIALMODE { context->Top().colorMaterial = $2; }
    | Blend BLENDFACTOR BLENDFACTOR
        {
            ParserShaderState& state = context->Top();
            state.srcBlend = state.srcBlendAlpha = $2;
            state.dstBlend = state.dstBlendAlpha = $3;
        }
    | Blend BLENDFACTOR BLENDFACTOR ',' BLENDFACTOR BLENDFACTOR
        {
            ParserShaderState& state = context->Top();
            state.srcBlend = $2;
            state.dstBlend = $3;
            state.srcBlendAlpha = $5;
            state.dstBlendAlpha = $6;
        }
    | Blend Off
        {
            ParserShaderState& state = context->Top();
            state.srcBlend = state.srcBlendAlpha = 1;
            state.dstBlend = state.dstBlendAlpha = 0;
        }
    | BlendOp BLENDOPVALUE                    { context->Top().blendOp = context->Top().blendOpAlpha = $2; }
    | BlendOp BLENDOPVALUE ',' BLENDOPVALUE   { context->Top().blendOp = $2; context->Top().blendOpAlpha = $4; }
    | Offset NUMBER ',' NUMBER                { context->Top().offsetFactor = $2; context->Top().offsetUnits = $4; }
    | Program STRING '{' sub_program_list '}' { FinishProgram(context, $2, $4); }
    ;

material_commands:
    %empty
    | material_commands Ambient color_value    { context->Top().ambient = $3; }
    | material_commands Diffuse color_value    { context->Top().diffuse = $3; }
    | material_commands Specular color_value   { context->Top().specular = $3; }
    | material_commands Emission color_value   { context->Top().emission = $3; }
    | material_commands Shininess value        { context->Top().shininess = $3; }
    ;

fog_commands:
    %empty
    | fog_commands Color color_value           { context->Top().fogColor = $3; }
    | fog_commands Mode FOGMODE                { context->Top().fogMode = $3; }
    | fog_commands Density value               { context->Top().fogDensity = $3; }
    | fog_commands Range value ',' value       { context->Top().fogStart = $3; context->Top().fogEnd = $5; }
    ;

tag_list:
    %empty                          { $$ = new ParserTagMap; }
    | tag_list IDENT '=' IDENT      { AddTag($1, $2, $4); $$ = $1; }
    | tag_list STRING '=' STRING    { AddTag($1, $2, $4); $$ = $1; }
    ;

bind_list:
    Bind STRING ',' VERTEXCOMPONENT
        {
            $$ = new ParserChannels;
            $$->Bind(GetVertexChannelByName(Take($2)), $4, true, context->errors);
        }
    | bind_list Bind STRING ',' VERTEXCOMPONENT
        {
            $1->Bind(GetVertexChannelByName(Take($3)), $5, true, context->errors);
            $$ = $1;
        }
    ;

texture_stages:
    %empty                           { $$ = new std::vector<ParserTextureStage>; }
    | texture_stages texture_stage   { $1->push_back(*$2); delete $2; $$ = $1; }
    ;

texture_stage:
    texture_stage_name
        {
            $$ = new ParserTextureStage;
            $$->textureProperty = $1;
        }
    | texture_stage_name '{' stage_commands '}'
        {
            $$ = $3;
            $$->textureProperty = $1;
        }
    ;

texture_stage_name:
    SetTexture PROPREF   { $$ = TakePropertyIndex($2); }
    ;

stage_commands:
    %empty                                  { $$ = new ParserTextureStage; }
    | stage_commands ConstantColor color_value
        {
            $1->constantColor = $3;
            $1->hasConstantColor = true;
            $$ = $1;
        }
    | stage_commands Combine combine_expression
        {
            $1->colorCombiner = $1->alphaCombiner = $3;
            $$ = $1;
        }
    | stage_commands Combine combine_expression ',' combine_expression
        {
            $1->colorCombiner = $3;
            $1->alphaCombiner = $5 | 0x00040004u;
            $$ = $1;
        }
    | stage_commands Matrix PROPREF         { $1->matrixProperty = TakePropertyIndex($3); $$ = $1; }
    ;

combine_expression:
    source scale                                  { $$ = CombinerWord($1, 0, 0, $2); }
    | source '*' source scale                     { $$ = CombinerWord($1, 1, $3, $4); }
    | source '+' source scale                     { $$ = CombinerWord($1, 2, $3, $4); }
    | source '+' '-' source scale                 { $$ = CombinerWord($1, 3, $4, $5); }
    | source '-' source scale                     { $$ = CombinerWord($1, 4, $3, $4); }
    | source Dot3 source scale                    { $$ = CombinerWord($1, 6, $3, $4); }
    | source Dot3rgba source scale                { $$ = CombinerWord($1, 7, $3, $4); }
    | source Lerp '(' COMBINESOURCE ')' source scale   { $$ = CombinerWord($1, 0x80 + $4, $6, $7); }
    | source '*' source '+' source scale          { $$ = CombinerWord($1, 0xA0 + $3, $5, $6); }
    | source '*' source '+' '-' source scale      { $$ = CombinerWord($1, 0xC0 + $3, $6, $7); }
    | source '*' source '-' source scale          { $$ = CombinerWord($1, 0xE0 + $3, $5, $6); }
    ;

source:
    COMBINESOURCE             { $$ = $1; }
    | One '-' COMBINESOURCE   { $$ = $3 + 8; }
    ;

scale:
    %empty     { $$ = 1; }
    | Double   { $$ = 2; }
    | Quad     { $$ = 4; }
    ;

value:
    NUMBER      { $$ = MakeParserValue($1); }
    | PROPREF   { $$ = MakeParserValue(0, TakePropertyIndex($1)); }
    ;

on_off:
    On      { $$ = 1; }
    | Off   { $$ = 0; }
    ;

color_value:
    '(' value ',' value ',' value ',' value ')'   { $$ = ColorOfValues($2, $4, $6, $8); }
    | '(' value ',' value ',' value ')'           { $$ = ColorOfValues($2, $4, $6, MakeParserValue(1)); }
    | PROPREF                                     { $$ = MakeParserColorProperty(TakePropertyIndex($1)); }
    ;

sub_program_list:
    %empty   { $$ = new ParserProgram; }
    | sub_program_list sub_program_start sub_program_body '}'
        {
            if (context->skipSubProgram)
                delete $3;
            else
                $1->subPrograms.emplace_back($3);
            context->skipSubProgram = false;
            $$ = $1;
        }
    ;

sub_program_start:
    SubProgram STRING '{'   { context->skipSubProgram = IsSubProgramForOtherRenderer(context->renderer, Take($2)); }
    | SubProgram '{'        { context->skipSubProgram = false; }
    ;

/* A skipped sub-program is parsed and dropped; it registers no keyword names. */
sub_program_body:
    %empty   { $$ = new ParserSubProgram; }
    | sub_program_body STRING
        {
            std::string text = Take($2);
            if (!context->skipSubProgram)
                $1->programText = std::move(text);
            $$ = $1;
        }
    | sub_program_body Bind STRING VERTEXCOMPONENT
        {
            std::string name = Take($3);
            if (!context->skipSubProgram)
                $1->channels.Bind(GetVertexChannelByName(name), $4, false, nullptr);
            $$ = $1;
        }
    | sub_program_body Float NUMBER PROPREF
        {
            AddProgramParam($1->VectorParamsTarget(), $4, $3, 1);
            $$ = $1;
        }
    | sub_program_body Vector NUMBER PROPREF
        {
            AddProgramParam($1->VectorParamsTarget(), $4, $3, 4);
            $$ = $1;
        }
    | sub_program_body Matrix NUMBER PROPREF
        {
            AddProgramParam($1->MatrixParamsTarget(), $4, $3, 4);
            $$ = $1;
        }
    | sub_program_body Matrix NUMBER PROPREF NUMBER
        {
            AddProgramParam($1->MatrixParamsTarget(), $4, $3, TruncateToInt($5));
            $$ = $1;
        }
    | sub_program_body SetTexture NUMBER PROPREF TEXDIMENSION
        {
            AddProgramParam($1->textureParams, $4, $3, $5);
            $$ = $1;
        }
    | sub_program_body SetTexture PROPREF TEXDIMENSION
        {
            AddProgramParam($1->textureParams, $3, static_cast<float>($1->textureParams.size()), $4);
            $$ = $1;
        }
    | sub_program_body Keywords '{' keyword_names '}'
        {
            if (!context->skipSubProgram)
                $1->SetKeywords(*$4);
            delete $4;
            $$ = $1;
        }
    | sub_program_body ConstBuffer STRING NUMBER
        {
            ParserConstBuffer buffer;
            buffer.name = Take($3);
            buffer.size = TruncateToInt($4);
            $1->constantBuffers.push_back(std::move(buffer));
            $$ = $1;
        }
    | sub_program_body BindCB STRING NUMBER
        {
            std::string name = Take($3);
            $1->bufferBindings.emplace_back(std::move(name), TruncateToInt($4));
            $$ = $1;
        }
    ;

keyword_names:
    %empty                    { $$ = new std::vector<std::string>; }
    | keyword_names STRING    { $1->push_back(Take($2)); $$ = $1; }
    ;

%%

namespace ZudiziDer
{
    void PushParserState(ParseContext& context)
    {
        context.states.push_back(std::make_unique<ParserShaderState>(context.Top()));
    }

    void PopParserState(ParseContext& context)
    {
        context.states.pop_back();
    }

    int ZudiziDerParse(ParseContext& context)
    {
        return zdzparse(&context);
    }
}
